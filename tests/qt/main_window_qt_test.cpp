// The real program's dialogs on Qt, end to end: the main window starts, the discovery
// dialog finds a simulated device on loopback, the login dialog takes the password, and
// the main window shows its pages with the console of the login.
#include "app/login_dlg.h"
#include "app/main_dlg.h"
#include "qt/qt_platform.h"
#include "qt/qt_view.h"
#include "qt_test_support.h"
#include "sim/simulator.h"
#include "support/sim_devices.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quarn::qt {
namespace {

using namespace std::chrono_literals;
using testing::WhenShown;

QWidget* ControlIn(QWidget* window, int id) { return window->findChild<QWidget*>(QString::number(id)); }

TEST(MainWindowOnQt, SearchConnectLoginAndThePagesAgainstTheSimulator)
{
    quarn::testing::SimulatedDevices devices(1, 2);
    sim::Simulator& simulator = devices.simulator;

    QtPlatform platform(Language::English);
    CMainDlg main(platform);
    main.m_searchDlg.SetBroadcastDestination("127.255.255.255", simulator.DiscoveryPort());

    std::string consoleSeen, titleSeen;
    int rowsFound = 0;
    // The discovery dialog: Search, pick the row, Connect.
    WhenShown<QDialog>(
        [&](QDialog* search) {
            QTest::mouseClick(qobject_cast<QPushButton*>(ControlIn(search, CSearchDlg::kSearchButton)), Qt::LeftButton);
            auto* list = qobject_cast<QTableWidget*>(ControlIn(search, CSearchDlg::kDeviceList));
            ASSERT_NE(list, nullptr);
            rowsFound = list->rowCount();
            ASSERT_EQ(rowsFound, 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 0)).center());
            EXPECT_EQ(qobject_cast<QLineEdit*>(ControlIn(search, CSearchDlg::kIpEdit))->text(), "127.0.0.2");
            // The login dialog, once Connect opens it.
            WhenShown<QDialog>(
                [&](QDialog* login) {
                    auto* password = qobject_cast<QLineEdit*>(ControlIn(login, CLoginDlg::kPasswordEdit));
                    ASSERT_NE(password, nullptr);
                    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
                    QTest::keyClicks(password, "s3cret");
                    QTest::keyClick(password, Qt::Key_Return);
                },
                3000ms);
            QTest::mouseClick(qobject_cast<QPushButton*>(ControlIn(search, CSearchDlg::kConnectButton)), Qt::LeftButton);
        },
        3000ms);
    // The main window, once its pages exist: read what it shows, then close it.
    QTimer watch;
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QtView* view = QtPlatform::ViewOf(main);
        const bool started = view && main.m_tabCtrl.Created() && view->Widget()->isVisible();
        if (!started && std::chrono::steady_clock::now() < deadline) return;
        watch.stop();
        if (view) {
            consoleSeen = qobject_cast<QPlainTextEdit*>(view->ControlWidget(CMainDlg::kConsole))->toPlainText().toStdString();
            titleSeen = view->Widget()->windowTitle().toStdString();
        }
        main.PostMessage(ui::kWmClose);
    });
    watch.start(50);

    main.DoModal();
    EXPECT_EQ(rowsFound, 1);
    EXPECT_NE(consoleSeen.find("+OK User Authenticated"), std::string::npos) << consoleSeen;
    EXPECT_EQ(titleSeen, "Velmo-Quarn software : Quarn-Lab-1 - 127.0.0.2");
    EXPECT_TRUE(main.Ended());
}

}  // namespace
}  // namespace quarn::qt

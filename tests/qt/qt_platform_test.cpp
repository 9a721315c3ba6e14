// QtPlatform: modal and modeless runs, posted messages, timers, the frozen sleep, the
// connection watch, message boxes, menus and file dialogs, with real events.
#include "qt/qt_platform.h"

#include "net/connection.h"
#include "qt/qt_text.h"
#include "qt/widgets.h"
#include "qt_test_support.h"
#include "res/string_table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quarn::qt {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using ui::Notification;

// Ids of the two extra templates and of the controls they hold. kTestTemplateId and its controls
// come from the test support header.
constexpr int kPageTemplateId = 9802;
constexpr int kSmallTemplateId = 9804;
constexpr int kPageButton = 3001;
constexpr int kPageEdit = 3002;
constexpr int kSmallButton = 3101;

// The lookup the platform uses to find a template by id. The map is built on the first call, and
// an unknown id yields nullptr, which DialogEndedWhileStartingIsNeverShown relies on with 4711.
const ui::DialogTemplate* Templates(int id)
{
    static const std::map<int, ui::DialogTemplate> templates = [] {
        std::map<int, ui::DialogTemplate> all;
        all[kTestTemplateId] = TestTemplate();
        ui::DialogTemplate page;
        page.id = kPageTemplateId;
        page.width = 140;
        page.height = 40;
        page.fontName = "Arial";
        page.fontPointSize = 9;
        // A child-style template, used for the pages placed inside a tab control.
        page.style = ui::kChild;
        page.controls = {Control(kPageButton, ui::ControlKind::Button, {5, 5, 50, 14}, "Page button"),
                         Control(kPageEdit, ui::ControlKind::Edit, {60, 5, 50, 13}, "", ui::kBorder)};
        all[kPageTemplateId] = page;
        ui::DialogTemplate small;
        small.id = kSmallTemplateId;
        small.width = 120;
        small.height = 40;
        // The "System" face with a system menu gives the inner dialog of the nested-run test a
        // different font and frame.
        small.fontName = "System";
        small.fontPointSize = 10;
        small.caption = ui::Bilingual{"Small", "Small"};
        small.style = ui::kSystemMenu;
        small.controls = {Control(kSmallButton, ui::ControlKind::Button, {5, 5, 50, 14}, "Inner")};
        all[kSmallTemplateId] = small;
        return all;
    }();
    const auto found = templates.find(id);
    return found == templates.end() ? nullptr : &found->second;
}

// A dialog whose behaviour the test writes.
class TestDialog : public ui::Dialog {
public:
    // With no template id, the dialog uses the shared test template, which holds kSearch, kUser,
    // kCheck, kAnimation and kTabs.
    explicit TestDialog(ui::Platform& platform, int templateId = kTestTemplateId) : Dialog(templateId, platform) {}

    bool OnInitDialog() override
    {
        ++inits;
        // When the test sets onInit, its return value replaces the base class's choice of focus.
        if (onInit) return onInit();
        return Dialog::OnInitDialog();
    }
    void OnDestroy() override
    {
        ++destroys;
        // Records whether the controls can still be reached while the window is being destroyed.
        viewAtDestroy = HasView();
    }
    void OnTimer(int timerId) override
    {
        ticks[timerId]++;
        if (onTimer) onTimer(timerId);
    }
    void OnMessage(int message, const ui::NotifyInfo& info) override
    {
        log.push_back("message " + std::to_string(message));
        if (onMessage) onMessage(message);
        // The base handler still runs after logging, so kWmClose still ends the dialog.
        Dialog::OnMessage(message, info);
    }
    bool OnPreTranslateKey(ui::Key key, int focused) override
    {
        keys.emplace_back(key, focused);
        // Returning false lets every key go on to normal handling, so Enter and Escape still act.
        return false;
    }

    using Dialog::Bind;
    using Dialog::BindClick;

    std::function<bool()> onInit;
    std::function<void(int)> onTimer;
    std::function<void(int)> onMessage;
    int inits = 0, destroys = 0;
    bool viewAtDestroy = false;
    std::map<int, int> ticks;
    std::vector<std::string> log;
    std::vector<std::pair<ui::Key, int>> keys;
};

class QtPlatformTest : public ::testing::Test {
protected:
    // Every test in the fixture shares one English platform that reads the templates above.
    QtPlatform platform_{Language::English, &Templates};
};

// The window a dialog runs in, once its modal run shows it.
QWidget* WindowOf(const ui::Dialog& dialog)
{
    // Null before the modal run creates the view and after it ends.
    QtView* view = QtPlatform::ViewOf(dialog);
    return view ? view->Widget() : nullptr;
}

QWidget* ControlOf(const ui::Dialog& dialog, int id)
{
    QtView* view = QtPlatform::ViewOf(dialog);
    return view ? view->ControlWidget(id) : nullptr;
}

TEST_F(QtPlatformTest, ModalRunShowsTheDialogUntilItEnds)
{
    TestDialog dialog(platform_);
    dialog.BindClick(kSearch, [&] { dialog.EndDialog(42); });
    bool shownModal = false;
    int focused = 0;
    WhenShown<QDialog>([&](QDialog* window) {
        // The window must be the dialog's own, shown and modal by the time the callback runs.
        shownModal = window == WindowOf(dialog) && window->isModal() && window->isVisible();
        focused = QtPlatform::ViewOf(dialog)->FocusedControl();
        QTest::mouseClick(ControlOf(dialog, kSearch), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_TRUE(shownModal);
    // kUser is the control that must hold the focus when the dialog comes up.
    EXPECT_EQ(focused, kUser) << "OnInitDialog returned true: the first control has the focus";
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_EQ(dialog.destroys, 1);
    EXPECT_TRUE(dialog.viewAtDestroy) << "OnDestroy still reaches the controls";
    EXPECT_FALSE(dialog.HasView());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_NE(window->objectName(), QStringLiteral("dialog%1").arg(kTestTemplateId)) << "the window is gone";
    }
}

TEST_F(QtPlatformTest, DialogEndedWhileStartingIsNeverShown)
{
    TestDialog dialog(platform_);
    dialog.onInit = [&] {
        dialog.EndDialog(ui::kIdCancel);
        return true;
    };
    // A dialog ended inside OnInitDialog returns its code without ever becoming the active modal
    // window, but it is still destroyed once.
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    EXPECT_EQ(dialog.destroys, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    TestDialog unknown(platform_, 4711);
    // An id the template lookup does not know gives -1, and OnInitDialog is never called.
    EXPECT_EQ(unknown.DoModal(), -1);
    EXPECT_EQ(unknown.inits, 0);
}

TEST_F(QtPlatformTest, EnterEscapeAndTheCloseBoxEndTheDialog)
{
    struct Case {
        const char* how;
        std::function<void(QWidget*)> act;
        int result;
        bool keySeen;
    };
    // Enter and Escape pass through OnPreTranslateKey before ending the dialog. The close box ends
    // it with kIdCancel without any key.
    const std::vector<Case> cases = {
        {"Enter", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, ui::kIdOk, true},
        {"Escape", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, ui::kIdCancel, true},
        {"close box", [](QWidget* window) { window->close(); }, ui::kIdCancel, false},
    };
    for (const Case& test : cases) {
        TestDialog dialog(platform_);
        WhenShown<QDialog>([&](QDialog* window) { test.act(window); });
        EXPECT_EQ(dialog.DoModal(), test.result) << test.how;
        EXPECT_EQ(!dialog.keys.empty(), test.keySeen) << test.how;
    }
}

TEST_F(QtPlatformTest, PostedMessagesFollowTheHandlerInPostingOrder)
{
    TestDialog dialog(platform_);
    TestDialog other(platform_);  // never shown: nothing reaches it
    dialog.BindClick(kSearch, [&] {
        dialog.log.push_back("clicked");
        // The three messages are posted inside the handler and must be delivered only after it
        // returns, in the order posted.
        for (int n = 1; n <= 3; ++n) dialog.PostMessage(ui::kWmUser + n);
        // Posted to a dialog that never ran, so it has no window and the message is dropped.
        platform_.PostMessage(other, ui::kWmUser + 9);
        dialog.log.push_back("handler returns");
    });
    dialog.onMessage = [&](int message) {
        if (message == ui::kWmUser + 3) dialog.PostMessage(ui::kWmClose);
    };
    WhenShown<QDialog>([&](QDialog*) { QTest::mouseClick(ControlOf(dialog, kSearch), Qt::LeftButton); });
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel) << "WM_CLOSE cancels";
    // 1025 to 1027 are kWmUser + 1 to + 3, and 16 is kWmClose, posted when the third message
    // arrives.
    const std::vector<std::string> expected = {
        "clicked", "handler returns", "message 1025", "message 1026", "message 1027", "message 16",
    };
    EXPECT_EQ(dialog.log, expected);
    EXPECT_TRUE(other.log.empty());

    // A message for a window that has gone is not delivered to the next run's window.
    dialog.PostMessage(ui::kWmUser + 5);
    dialog.onInit = [&] {
        dialog.EndDialog(1);
        return true;
    };
    dialog.DoModal();
    // Gives a stray queued message the chance to arrive before the log is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.log.size(), expected.size());
}

TEST_F(QtPlatformTest, TimersTickUntilKilledAndDieWithTheWindow)
{
    TestDialog dialog(platform_);
    dialog.onInit = [&] {
        // Two 15 ms timers: timer 5 is killed after its second tick, and timer 6 ends the dialog
        // on its sixth.
        dialog.SetTimer(5, 15);
        dialog.SetTimer(6, 15);
        return true;
    };
    dialog.onTimer = [&](int id) {
        if (id == 5 && dialog.ticks[5] == 2) dialog.KillTimer(5);
        if (id == 6 && dialog.ticks[6] == 6) dialog.EndDialog(1);
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.ticks[5], 2);
    EXPECT_EQ(dialog.ticks[6], 6);
    // 60 ms is four more periods; a timer that outlived the window would add ticks to timer 6.
    QTest::qWait(60);
    EXPECT_EQ(dialog.ticks[6], 6) << "the timer went with the window";
}

TEST_F(QtPlatformTest, FrozenSleepKeepsPaintingButHearsNothing)
{
    TestDialog dialog(platform_);
    dialog.onInit = [&] {
        dialog.GetView().AnimationPlay(kAnimation);
        dialog.SetTimer(9, 20);
        return true;
    };
    int frameBefore = 0, framesAfter = 0, paintedBefore = 0, paintedAfter = 0, ticksDuring = 0, checkedAfter = -1;
    std::vector<std::string> logDuring;
    qint64 slept = 0;
    bool asleep = false, clickedWhileAsleep = false, postedWhileAsleep = false;
    // Inside this click handler the dialog sleeps 350 ms and then records what changed during the
    // sleep.
    dialog.BindClick(kSearch, [&] {
        auto* animation = qobject_cast<AnimationWidget*>(ControlOf(dialog, kAnimation));
        frameBefore = animation->Frame();
        paintedBefore = animation->FramesPainted();
        const int ticksBefore = dialog.ticks[9];
        // Somebody clicks and somebody posts while the dialog sleeps: both come with the
        // first turns of the sleep's own event loop.
        Soon([&] {
            QTest::mouseClick(ControlOf(dialog, kCheck), Qt::LeftButton);
            clickedWhileAsleep = asleep;
        });
        Soon([&] {
            dialog.PostMessage(ui::kWmUser + 5);
            postedWhileAsleep = asleep;
        });
        QElapsedTimer clock;
        clock.start();
        asleep = true;
        // During the sleep the animation must go on painting, while the timer, the posted message
        // and the click must not be handled.
        platform_.FrozenSleep(350ms);
        asleep = false;
        slept = clock.elapsed();
        framesAfter = animation->Frame();
        paintedAfter = animation->FramesPainted();
        ticksDuring = dialog.ticks[9] - ticksBefore;
        logDuring = dialog.log;
        checkedAfter = dialog.GetView().GetCheck(kCheck);
    });
    dialog.onMessage = [&](int message) {
        if (message == ui::kWmUser + 5) dialog.EndDialog(1);
    };
    WhenShown<QDialog>([&](QDialog*) { QTest::mouseClick(ControlOf(dialog, kSearch), Qt::LeftButton); }, 1500ms);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_GE(slept, 340);
    // About five frames in 350 ms at 15 frames a second.
    EXPECT_GE((framesAfter - frameBefore + AnimationWidget::kFrames) % AnimationWidget::kFrames, 2) << "the animation went on";
    EXPECT_GE(paintedAfter - paintedBefore, 2) << "and was painted";
    EXPECT_EQ(ticksDuring, 0);
    EXPECT_TRUE(logDuring.empty()) << "the posted message waited for the sleep";
    // 1029 is kWmUser + 5. It was handled only after the sleep, and it ended the dialog.
    EXPECT_EQ(dialog.log, std::vector<std::string>{"message 1029"});
    EXPECT_GE(dialog.ticks[9], 1);
    EXPECT_TRUE(clickedWhileAsleep);
    EXPECT_TRUE(postedWhileAsleep);
    // 0 means unchecked: the click made during the sleep was dropped, not delivered later.
    EXPECT_EQ(checkedAfter, 0) << "the click during the sleep reached nobody";
}

TEST_F(QtPlatformTest, KeepPaintingRepaintsButHoldsEverythingElseBack)
{
    TestDialog dialog(platform_);
    dialog.onInit = [&] {
        dialog.GetView().AnimationPlay(kAnimation);
        return true;
    };
    int painted = 0, framesMoved = 0, checkedAfter = -1;
    bool working = false, clickedWhileWorking = false;
    std::vector<std::string> logDuring;
    dialog.BindClick(kSearch, [&] {
        auto* animation = qobject_cast<AnimationWidget*>(ControlOf(dialog, kAnimation));
        const int paintedBefore = animation->FramesPainted();
        const int frameBefore = animation->Frame();
        // A posted message and a 10 ms timer are queued before the busy loop, so both are pending
        // while it runs.
        dialog.PostMessage(ui::kWmUser + 7);
        dialog.SetTimer(3, 10);
        Soon([&] {
            QTest::mouseClick(ControlOf(dialog, kCheck), Qt::LeftButton);
            clickedWhileWorking = working;
        });
        // A long sequence of work that lets the window repaint now and then.
        QElapsedTimer clock;
        clock.start();
        working = true;
        // The loop sleeps in 10 ms steps for 300 ms and lets the window repaint after each step.
        while (clock.elapsed() < 300) {
            QThread::msleep(10);
            platform_.KeepPainting();
        }
        working = false;
        painted = animation->FramesPainted() - paintedBefore;
        framesMoved = (animation->Frame() - frameBefore + AnimationWidget::kFrames) % AnimationWidget::kFrames;
        logDuring = dialog.log;
        checkedAfter = dialog.GetView().GetCheck(kCheck);
        // The timer is killed before the handler returns, so none of its ticks is ever delivered.
        dialog.KillTimer(3);
    });
    dialog.onMessage = [&](int message) {
        if (message == ui::kWmUser + 7) dialog.EndDialog(1);
    };
    WhenShown<QDialog>([&](QDialog*) { QTest::mouseClick(ControlOf(dialog, kSearch), Qt::LeftButton); });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_GE(painted, 2);
    EXPECT_GE(framesMoved, 2);
    EXPECT_TRUE(logDuring.empty());
    EXPECT_EQ(dialog.ticks[3], 0) << "the timer was killed before it could be heard";
    EXPECT_TRUE(clickedWhileWorking);
    EXPECT_EQ(checkedAfter, 0);
    // 1031 is kWmUser + 7, delivered only after the handler returns.
    EXPECT_EQ(dialog.log, std::vector<std::string>{"message 1031"});
}

TEST_F(QtPlatformTest, WatchReportsTheDeviceClosingOnceWithoutReading)
{
    // A connection that reports a timeout on every wait and counts the calls to Receive and
    // PeerClosed.
    class FakeConnection : public Connection {
    public:
        bool SendAll(std::string_view) override { return true; }
        WaitResult WaitReadable(int) override { return WaitResult::TimedOut; }
        std::size_t Receive(char*, std::size_t) override
        {
            ++receives;
            return 0;
        }
        bool PeerClosed() override
        {
            ++looks;
            return closed;
        }
        void Close() override {}
        bool closed = false;
        int receives = 0, looks = 0;
    };
    FakeConnection stopped;
    int stoppedCalls = 0;
    platform_.WatchConnection(&stopped, [&] { ++stoppedCalls; });
    // Watching null replaces the first watch, so the first connection must never be looked at,
    // even after it is marked closed.
    platform_.WatchConnection(nullptr, nullptr);
    stopped.closed = true;

    FakeConnection connection;
    int calls = 0, looksAtCall = 0;
    platform_.WatchConnection(&connection, [&] {
        ++calls;
        looksAtCall = connection.looks;
    });
    QElapsedTimer clock;
    clock.start();
    // Two looks taking at least 150 ms show the polling period of about 200 ms given in the
    // message below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return connection.looks >= 2; }, 1900));
    EXPECT_GE(clock.elapsed(), 150) << "looked at every 200 ms, not more often";
    EXPECT_EQ(calls, 0);
    connection.closed = true;
    const int looksBeforeClose = connection.looks;
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 1900));
    EXPECT_EQ(calls, 1);
    // The callback runs on the first look after closed is set, and it reads the look count at that
    // moment.
    EXPECT_EQ(looksAtCall, looksBeforeClose + 1) << "the first look after the close reported it";
    QTest::qWait(250);
    EXPECT_EQ(calls, 1) << "reported once";
    // Closing is found through PeerClosed alone; Receive is never called.
    EXPECT_EQ(connection.receives, 0);
    EXPECT_EQ(stoppedCalls, 0);
    EXPECT_EQ(stopped.looks, 0);
}

TEST_F(QtPlatformTest, MessageBoxesShowTheStringInTheChosenLanguage)
{
    struct Case {
        ui::MessageButtons buttons;
        QMessageBox::StandardButtons shown;
        QMessageBox::StandardButton pressed;
        int result;
    };
    const Case cases[] = {
        {ui::MessageButtons::Ok, QMessageBox::Ok, QMessageBox::Ok, ui::kIdOk},
        {ui::MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, ui::kIdNo},
        {ui::MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, ui::kIdYes},
        {ui::MessageButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, ui::kIdCancel},
    };
    // A Korean platform, so the text is the Korean entry of string 205 shown as display text.
    QtPlatform korean(Language::Korean, &Templates);
    for (const Case& test : cases) {
        QString title, text;
        QMessageBox::StandardButtons shown;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            shown = box->standardButtons();
            // Clicking the table's button must make MessageBox return that button's id.
            box->button(test.pressed)->click();
        });
        EXPECT_EQ(korean.MessageBox(nullptr, 205, test.buttons), test.result);
        EXPECT_EQ(title, QStringLiteral("Velmo-Quarn"));
        EXPECT_EQ(text, DisplayText(LoadString(205, Language::Korean)));
        EXPECT_EQ(shown, test.shown);
    }
    // A built text keeps its line breaks.
    QString text;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The carriage return before the line break is dropped: "\r \n" becomes " \n".
    platform_.MessageBoxText(nullptr, "Product Name : Q\r \nModel Code : 7");
    EXPECT_EQ(text, QStringLiteral("Product Name : Q \nModel Code : 7"));
}

TEST_F(QtPlatformTest, PopupMenuReturnsTheChosenCommandAtTheGivenPlace)
{
    TestDialog dialog(platform_);
    std::vector<int> chosen;
    QPoint where;
    dialog.BindClick(kSearch, [&] {
        // Id 0 with no text is a separator. It still counts as a menu action, so actions().at(2)
        // is "&Other".
        const std::vector<ui::MenuItem> items = {{32777, "Detail Information"}, {0, ""}, {5, "&Other"}};
        WhenShown<QMenu>([&](QMenu* menu) {
            where = menu->pos();
            menu->setActiveAction(menu->actions().at(2));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // Choosing "&Other" returns its id, 5, and the menu appears at the given point (100, 120).
        chosen.push_back(platform_.TrackPopupMenu(dialog, items, 100, 120));
        WhenShown<QMenu>([&](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        // Escaping the menu returns 0.
        chosen.push_back(platform_.TrackPopupMenu(dialog, items, 100, 120));
        dialog.EndDialog(1);
    });
    WhenShown<QDialog>([&](QDialog*) { QTest::mouseClick(ControlOf(dialog, kSearch), Qt::LeftButton); });
    dialog.DoModal();
    EXPECT_EQ(chosen, (std::vector<int>{5, 0}));
    EXPECT_EQ(where, QPoint(100, 120));
}

TEST(QtPlatformFiltersTest, FileFiltersBecomeQtNameFilters)
{
    struct Case {
        const char* filter;
        QStringList names;
    };
    // "*.*" becomes Qt's "*", a pattern list joined by ';' becomes one space-separated list in
    // parentheses, and an empty filter gives no filters.
    const Case cases[] = {
        {"Velmo-Quarn Configuration (*.qcf)|*.qcf||", {"Velmo-Quarn Configuration (*.qcf)"}},
        {"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", {"Text Files (*.txt)", "All Files (*)"}},
        {"Logs|*.log;*.txt||", {"Logs (*.log *.txt)"}},
        {"", {}},
    };
    for (const Case& test : cases) EXPECT_EQ(QtPlatform::NameFilters(test.filter), test.names) << test.filter;
}

// A person typing a name into Qt's own file dialog.
void TypeFileName(QFileDialog* dialog, const QString& path)
{
    // "fileNameEdit" is the object name of the name field in Qt's own, non-native file dialog.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
}

TEST_F(QtPlatformTest, FileDialogReturnsTheChosenPathOrNothing)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString existing = directory.filePath(QStringLiteral("device.qcf"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ui::FileDialogRequest open;
    open.filter = "Velmo-Quarn Configuration (*.qcf)|*.qcf||";
    QStringList filters;
    bool qtOwn = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        // The dialog must be Qt's own, which main.cpp asks for through QUARN_NO_NATIVE_DIALOGS.
        qtOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
        TypeFileName(dialog, existing);
        static_cast<QDialog*>(dialog)->accept();
    });
    // The result is the path in the file system's encoding, as QFile::encodeName gives it.
    EXPECT_EQ(platform_.ChooseFile(nullptr, open), std::optional<std::string>(QFile::encodeName(existing).toStdString()));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Velmo-Quarn Configuration (*.qcf)")});
    EXPECT_TRUE(qtOwn);

    ui::FileDialogRequest save;
    save.save = true;
    save.filter = open.filter;
    save.defaultExtension = "qcf";
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        TypeFileName(dialog, directory.filePath(QStringLiteral("backup")));
        static_cast<QDialog*>(dialog)->accept();
    });
    // The default extension is added to a bare name: "backup" becomes "backup.qcf".
    EXPECT_EQ(platform_.ChooseFile(nullptr, save),
              std::optional<std::string>(QFile::encodeName(directory.filePath(QStringLiteral("backup.qcf"))).toStdString()));

    WhenShown<QFileDialog>([&](QFileDialog* dialog) { dialog->reject(); });
    // A cancelled dialog gives nullopt.
    EXPECT_EQ(platform_.ChooseFile(nullptr, open), std::nullopt);
}

// What a file dialog shows when it comes up: the name proposed, the filter chosen and the
// filters offered.
struct FileDialogState {
    std::string name;
    std::string filter;
    std::vector<std::string> filters;
    std::string directory;
};

FileDialogState StateOf(QFileDialog* dialog)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_NE(name, nullptr);
    FileDialogState state{name ? name->text().toStdString() : "",
                          dialog->selectedNameFilter().toStdString(),
                          {},
                          dialog->directory().absolutePath().toStdString()};
    for (const QString& filter : dialog->nameFilters()) state.filters.push_back(filter.toStdString());
    return state;
}

TEST_F(QtPlatformTest, AWildcardNameIsAFilterNeverAFileName)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::string configuration = "Velmo-Quarn Configuration (*.qcf)";
    ui::FileDialogRequest backUp;  // as Back up asks
    backUp.save = true;
    backUp.filter = "Velmo-Quarn Configuration (*.qcf)|*.qcf||";
    // The wildcard is proposed as the initial name, as Back up does.
    backUp.initialName = "*.qcf";
    backUp.defaultExtension = "qcf";

    // A wildcard typed as the name, and the filter the dialog comes back with.
    struct Case {
        const char* typed;
        std::string filter;
        std::vector<std::string> filters;
    };
    // A wildcard that names a filter in the request brings that filter back. An unknown pattern
    // becomes a new filter listed first, ahead of the request's filter.
    const Case cases[] = {
        {"*.qcf", configuration, {configuration}},
        {"*", configuration, {configuration}},  // the default extension makes it *.qcf
        {"dev?.qcf", "dev?.qcf", {"dev?.qcf", configuration}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        FileDialogState proposed, refused;
        bool openAfterSave = false;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            proposed = StateOf(dialog);
            // Save on what the dialog proposes, then on the wildcard typed as a name.
            static_cast<QDialog*>(dialog)->accept();
            openAfterSave = dialog->isVisible();
            // Registered before the wildcard is typed, because accepting the wildcard brings the
            // dialog back with an empty name and a changed filter.
            WhenShown<QFileDialog>([&](QFileDialog* again) {
                refused = StateOf(again);
                TypeFileName(again, directory.filePath(QStringLiteral("backup")));
                static_cast<QDialog*>(again)->accept();
            });
            TypeFileName(dialog, directory.filePath(QString::fromUtf8(test.typed)));
            static_cast<QDialog*>(dialog)->accept();
        });
        // A real name typed afterwards gives backup.qcf for every case.
        EXPECT_EQ(platform_.ChooseFile(nullptr, backUp),
                  std::optional<std::string>(QFile::encodeName(directory.filePath(QStringLiteral("backup.qcf"))).toStdString()));

        EXPECT_EQ(proposed.name, "") << "the wildcard is not proposed as the name";
        EXPECT_EQ(proposed.filter, configuration);
        EXPECT_TRUE(openAfterSave) << "Save without a name chooses nothing";
        EXPECT_EQ(refused.name, "");
        EXPECT_EQ(refused.filter, test.filter);
        EXPECT_EQ(refused.filters, test.filters);
        // The dialog that comes back stays in the directory the wildcard was typed in.
        EXPECT_EQ(refused.directory, QDir(directory.path()).absolutePath().toStdString());
    }
}

TEST_F(QtPlatformTest, PagesSitInTheTabControlAndGoWithIt)
{
    TestDialog host(platform_);
    TestDialog first(platform_, kPageTemplateId);
    TestDialog second(platform_, kPageTemplateId);
    host.onInit = [&] {
        host.GetView().TabInsert(kTabs, 0, "  Operation Mode  ");
        host.GetView().TabInsert(kTabs, 1, "  Bluetooth  ");
        platform_.CreateModeless(first, host, kTabs);
        platform_.CreateModeless(second, host, kTabs);
        // The second page is hidden but must still share the first page's place.
        second.GetView().ShowWindow(false);
        return true;
    };
    int pageClicks = 0;
    first.BindClick(kPageButton, [&] { ++pageClicks; });
    QRect expected, placed;
    bool inside = false;
    WhenShown<QDialog>([&](QDialog*) {
        auto* tabs = qobject_cast<TabHost*>(ControlOf(host, kTabs));
        const QRect item = tabs->Strip()->tabRect(0).translated(tabs->Strip()->pos());
        const int bottom = item.y() + item.height();
        // The page area starts at the first tab's left edge, one pixel below its bottom, and runs
        // to one pixel short of the right edge and two pixels short of the bottom.
        expected = QRect(item.x(), bottom + 1, tabs->width() - item.x() - 1, tabs->height() - bottom - 2);
        placed = WindowOf(first)->geometry();
        inside = WindowOf(first)->parentWidget() == tabs && WindowOf(second)->geometry() == placed;
        QTest::mouseClick(ControlOf(first, kPageButton), Qt::LeftButton);
        auto* edit = qobject_cast<QLineEdit*>(ControlOf(first, kPageEdit));
        edit->setFocus();
        // The key must reach the page's OnPreTranslateKey, not the host's.
        QTest::keyClick(edit, Qt::Key_A);  // the page's own key filter, not the host's
        platform_.DestroyModeless(second);
        host.EndDialog(1);
        platform_.CheckEnded();  // not from a handler: nobody else looks
    });
    EXPECT_EQ(host.DoModal(), 1);
    EXPECT_EQ(placed, expected);
    EXPECT_TRUE(inside);
    EXPECT_EQ(pageClicks, 1);
    EXPECT_EQ(first.keys.size(), 1u);
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(second.destroys, 1);
    // Only the second page was destroyed by hand; the first one goes only when its host does.
    EXPECT_EQ(first.destroys, 1) << "the page went with its host";
    EXPECT_FALSE(first.HasView());
    EXPECT_FALSE(second.HasView());
}

TEST_F(QtPlatformTest, OuterDialogEndedDuringAnInnerRunEndsAfterIt)
{
    TestDialog outer(platform_);
    TestDialog inner(platform_, kSmallTemplateId);
    std::vector<std::string> order;
    outer.BindClick(kSearch, [&] {
        // kWmClose is handled during the inner run and marks the outer dialog ended, but its run
        // returns only after the inner one.
        outer.PostMessage(ui::kWmClose);  // handled while the inner dialog runs
        WhenShown<QDialog>([&](QDialog* window) {
            if (window == WindowOf(inner)) QTest::keyClick(ControlOf(inner, kSmallButton), Qt::Key_Escape);
        });
        order.push_back("inner " + std::to_string(inner.DoModal(&outer)));
        order.push_back(outer.Ended() ? "outer ended" : "outer running");
    });
    WhenShown<QDialog>([&](QDialog*) { QTest::mouseClick(ControlOf(outer, kSearch), Qt::LeftButton); });
    order.push_back("outer " + std::to_string(outer.DoModal()));
    // Escape gives the inner dialog 2, the same code kWmClose then gives the outer one.
    EXPECT_EQ(order, (std::vector<std::string>{"inner 2", "outer ended", "outer 2"}));
}

}  // namespace
}  // namespace quarn::qt

// The main window, the discovery dialog and the login dialog, run in memory against two
// simulated devices on loopback.
#include "app/login_dlg.h"
#include "app/main_dlg.h"
#include "app/search_dlg.h"
#include "scripted_platform.h"
#include "sim_devices.h"
#include "sim/simulator.h"

#include "../net/discovery_reply_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace quarn {
namespace {

using testing::ScriptedPlatform;
using ui::MemoryView;

// Each test builds a fresh main window over two simulated loopback devices. Modal dialogs run only
// through acts queued on the ScriptedPlatform, so every expectation must be queued before the
// click or message that opens its dialog.
class MainWindowTest : public ::testing::Test {
protected:
    // Discovery broadcasts go to the loopback broadcast address at the simulator's discovery port,
    // so the simulated devices hear and answer the search dialog.
    void SetUp() override { main.m_searchDlg.SetBroadcastDestination("127.255.255.255", simulator.DiscoveryPort()); }

    // A login dialog answered with this password (OK) or cancelled.
    ScriptedPlatform::ModalAct Login(std::string password, bool ok = true)
    {
        // The act fails the test unless the user field already reads "admin". It then types the
        // password and ends the login with OK or Cancel, as ok says.
        return [password, ok](ui::Dialog&, MemoryView& view) {
            EXPECT_EQ(view.GetText(CLoginDlg::kUserEdit), "admin");
            view.Type(CLoginDlg::kPasswordEdit, password);
            view.Click(ok ? CLoginDlg::kOkButton : CLoginDlg::kCancelButton);
        };
    }

    // A discovery dialog in which the operator searches, picks device 0 and connects.
    ScriptedPlatform::ModalAct SearchAndConnect(std::string password)
    {
        // The act captures the fixture so it can queue the login act from inside the running
        // discovery dialog. Replies may arrive in either order, so the row is chosen by name: row
        // 0 when it reads "Quarn-Lab-1", otherwise row 1.
        return [this, password](ui::Dialog&, MemoryView& view) {
            ASSERT_TRUE(view.Click(CSearchDlg::kSearchButton));
            ASSERT_EQ(view.ListCount(CSearchDlg::kDeviceList), 2);
            const int row = view.ListItemText(CSearchDlg::kDeviceList, 0, 0) == "Quarn-Lab-1" ? 0 : 1;
            ASSERT_TRUE(view.SelectListRow(CSearchDlg::kDeviceList, row));
            platform.ExpectModal(CLoginDlg::kTemplate, Login(password));
            view.Click(CSearchDlg::kConnectButton);
        };
    }

    // The control port of a simulated device as the text a person would type into the port edit.
    std::string Port(int device) const { return std::to_string(simulator.ControlPort(device)); }

    // Members are built in declaration order: simulator binds to the devices already built, and
    // main gets the built platform. Destruction runs the other way, so main goes before the
    // devices.
    ScriptedPlatform platform;
    testing::SimulatedDevices devices{2, 2};
    sim::Simulator& simulator = devices.simulator;
    CMainDlg main{platform};
};

TEST_F(MainWindowTest, StartUpConnectsLogsInAndShowsThePages)
{
    platform.ExpectModal(CSearchDlg::kTemplate, SearchAndConnect("s3cret"));
    // Opening the main window runs the queued discovery act during start-up, and that act runs the
    // login, before the main view is returned.
    MemoryView& view = platform.Open(main);

    EXPECT_FALSE(main.Ended());
    EXPECT_EQ(view.Caption(), "Velmo-Quarn software : Quarn-Lab-1 - 127.0.0.2");
    ASSERT_EQ(view.TabCount(CMainDlg::kTabControl), 6);
    const char* captions[] = {"  Operation Mode  ", "  Bluetooth  ", "  Connections  ",
                              "  Neighborhoods  ",  "  Repeater  ",  "  Velmo-Quarn Information  "};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(view.TabCaption(CMainDlg::kTabControl, i), captions[i]);
    // Only the first page is visible after start-up.
    EXPECT_TRUE(platform.ViewOf(main.m_tabCtrl.Page(0)).IsWindowVisible());
    EXPECT_FALSE(platform.ViewOf(main.m_tabCtrl.Page(5)).IsWindowVisible());
    // The pages are hosted in the tab control; the second member of HostOf is the host control's
    // id.
    EXPECT_EQ(platform.HostOf(main.m_tabCtrl.Page(3)).second, CMainDlg::kTabControl);

    // The console starts with the login; the Information page's version query comes
    // before the command list query, and the list is kept.
    const std::string console = view.GetText(CMainDlg::kConsole);
    // rfind with position 0 matches only at the start, so the console must begin with the login.
    // The password is echoed as asterisks.
    EXPECT_EQ(console.rfind("User admin\r\n+OK Password required\r\nPass ********\r\n+OK User Authenticated\r\nVer\r\n", 0), 0u)
        << console;
    EXPECT_LT(console.find("Ver\r\n"), console.find("help\r\n"));
    EXPECT_TRUE(main.SupportsCommand("prsv"));
    // Exactly one connection to device 0 stays open after start-up.
    EXPECT_NE(platform.WatchedConnection(), nullptr) << "the device's close is watched";
    EXPECT_EQ(main.m_searchDlg.m_strSerialNumber, "VQ-0001");
    EXPECT_EQ(main.m_searchDlg.m_strBdAddress, "00:11:22:33:44:55");
    EXPECT_EQ(simulator.OpenConnections(0), 1);
}

TEST_F(MainWindowTest, RowSelectionAndEditsDriveTheConnectButton)
{
    platform.ExpectModal(CSearchDlg::kTemplate, [this](ui::Dialog& dialog, MemoryView& view) {
        EXPECT_FALSE(view.IsEnabled(CSearchDlg::kConnectButton));
        EXPECT_EQ(view.ListColumnTitle(CSearchDlg::kDeviceList, 0), "          Name");
        EXPECT_EQ(view.ListColumnTitle(CSearchDlg::kDeviceList, 4), "   Port ");
        // The port column is present but has zero width.
        EXPECT_EQ(view.ListColumnWidth(CSearchDlg::kDeviceList, 4), 0);
        EXPECT_EQ(view.ListColumnWidth(CSearchDlg::kDeviceList, 5), 142);

        view.Click(CSearchDlg::kSearchButton);
        ASSERT_EQ(view.ListCount(CSearchDlg::kDeviceList), 2);
        std::vector<std::string> names{view.ListItemText(CSearchDlg::kDeviceList, 0, 0),
                                       view.ListItemText(CSearchDlg::kDeviceList, 1, 0)};
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Quarn-Lab-1", "Quarn-Lab-2"}));

        const int row = view.ListItemText(CSearchDlg::kDeviceList, 0, 0) == "Quarn-Lab-2" ? 0 : 1;
        view.SelectListRow(CSearchDlg::kDeviceList, row);
        EXPECT_EQ(view.GetText(CSearchDlg::kIpEdit), "127.0.0.3");
        EXPECT_EQ(view.GetText(CSearchDlg::kPortEdit), Port(1));
        EXPECT_TRUE(view.IsEnabled(CSearchDlg::kConnectButton));
        // Typing an empty text empties the port edit, which disables Connect; any text enables it
        // again.
        view.Type(CSearchDlg::kPortEdit, "");
        EXPECT_FALSE(view.IsEnabled(CSearchDlg::kConnectButton));
        view.Type(CSearchDlg::kPortEdit, "1");
        EXPECT_TRUE(view.IsEnabled(CSearchDlg::kConnectButton));

        view.PressEnter();
        EXPECT_FALSE(dialog.Ended()) << "Enter never ends the discovery dialog";

        // Detail Information shows the record last filled, line by line.
        platform.ExpectPopupMenu(CSearchDlg::kDetailCommand);
        platform.ExpectMessageText(
            "Product Name                   : Velmo-Quarn\r \n"
            "Model Code                      : 100\r \n"
            "Product Serial Number       :  VQ-0002\r \n"
            "IP Address                        : 127.0.0.3\r \n"
            "Control Port                       : " +
            Port(1) +
            "\r \n"
            "MAC Address                    : 00:1A:2B:3C:4D:5F\r \n"
            "Bluetooth Friendly Name     : Quarn-Lab-2\r \n"
            "Bluetooth Address              : 00:11:22:33:44:56");
        // Row -1 is a click off the rows. The details still come from the record the last
        // selection filled, which was device 1.
        view.RightClickList(CSearchDlg::kDeviceList, -1, 100, 100);
        view.Click(CSearchDlg::kCancelButton);
    });
    platform.Open(main);
    // main ends only once posted messages run, so the discovery dialog's Cancel reaches main
    // through a posted message.
    platform.RunPosted();
    EXPECT_TRUE(main.Ended()) << "Cancel at start closes the program";
    EXPECT_EQ(main.Result(), ui::kIdCancel);
}

// A device that hears the same broadcast as the simulator and answers it from 127.0.0.9
// only after the simulator has answered it, so that its row is the newest. The simulator
// serves the datagrams of its broadcast socket one after the other: once it has answered
// a request that the late device broadcast after hearing the dialog's, its answers to the
// dialog are on their way.
class LateDevice {
public:
    LateDevice(std::uint16_t discoveryPort, int simulatedDevices) : port_(discoveryPort), simulated_(simulatedDevices)
    {
        listen_ = Bound("127.255.255.255", discoveryPort, true);
        answer_ = Bound("127.0.0.9", 0, false);
        const int one = 1;
        ::setsockopt(answer_, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        thread_ = std::thread([this] { AnswerOnce(); });
    }
    // The thread is joined before its sockets are closed, because AnswerOnce uses them until it
    // returns.
    ~LateDevice()
    {
        thread_.join();
        ::close(listen_);
        ::close(answer_);
    }

private:
    // When shared is set, SO_REUSEADDR is set before bind so a second socket can take a port the
    // simulator already holds. A failed bind is recorded, and the descriptor is still returned.
    static int Bound(const char* address, std::uint16_t port, bool shared)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int one = 1;
        if (shared) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &at.sin_addr);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0) << address;
        return fd;
    }
    // Answers at most one request. When nothing arrives within 3000 ms, or the simulator has not
    // answered the late device's own request, it returns without a reply.
    void AnswerOnce()
    {
        pollfd watched{listen_, POLLIN, 0};
        if (::poll(&watched, 1, 3000) != 1) return;
        // Reads the request only to learn its sender; the reply goes back to that address and
        // port.
        std::uint8_t request[16];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ::recvfrom(listen_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (!SimulatorHasAnswered()) return;
        auto bytes = testing::ReplyBuilder()
                         .Header()
                         .Text(7, "Late-Device")
                         .Record(4, {127, 0, 0, 9})
                         .Text(1, "P")
                         .Text(2, "M")
                         .Text(3, "S")
                         .Record(5, {0, 1})
                         .Record(6, {1, 2, 3, 4, 5, 6})
                         .Record(8, {1, 2, 3, 4, 5, 6})
                         .Bytes();
        ::sendto(answer_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
    }

    // Broadcasts a request of its own and waits for every simulated device's answer.
    bool SimulatorHasAnswered()
    {
        // The request is sent from the answer socket, so the simulated devices' answers come back
        // to that socket, not to the listener.
        sockaddr_in broadcast{};
        broadcast.sin_family = AF_INET;
        broadcast.sin_port = htons(port_);
        ::inet_pton(AF_INET, "127.255.255.255", &broadcast.sin_addr);
        const std::uint8_t request[] = {0xFA, 0x05, 0x21, 0xEA};
        if (::sendto(answer_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&broadcast), sizeof broadcast) < 0) {
            ADD_FAILURE() << "the late device's own request could not be sent";
            return false;
        }
        // One reply is awaited per simulated device, each within 1500 ms. Replies are read into
        // the buffer and dropped; a missing one fails the test and suppresses the late answer.
        for (int answers = 0; answers < simulated_; ++answers) {
            pollfd watched{answer_, POLLIN, 0};
            if (::poll(&watched, 1, 1500) != 1) {
                ADD_FAILURE() << "the simulator answered the late device's request " << answers << " times";
                return false;
            }
            std::uint8_t reply[512];
            ::recv(answer_, reply, sizeof reply, 0);
        }
        return true;
    }

    // The discovery port that the late device's own request is broadcast to.
    std::uint16_t port_;
    // The count of simulated devices whose answers SimulatorHasAnswered waits for.
    int simulated_;
    // Socket bound to the broadcast address; it hears the dialog's request.
    int listen_ = -1;
    int answer_ = -1;
    std::thread thread_;
};

TEST_F(MainWindowTest, SearchPutsTheNewestReplyOnTop)
{
    // Built before main opens, so the late device is already listening when the dialog broadcasts.
    // The 2 matches the fixture's simulated device count.
    LateDevice late(simulator.DiscoveryPort(), 2);
    platform.ExpectModal(CSearchDlg::kTemplate, [](ui::Dialog&, MemoryView& view) {
        view.Click(CSearchDlg::kSearchButton);
        // Two simulator rows plus the late one; the late reply arrived last and must be row 0.
        ASSERT_EQ(view.ListCount(CSearchDlg::kDeviceList), 3);
        EXPECT_EQ(view.ListItemText(CSearchDlg::kDeviceList, 0, 0), "Late-Device");
        EXPECT_EQ(view.ListItemText(CSearchDlg::kDeviceList, 0, 3), "127.0.0.9");
        view.Click(CSearchDlg::kCancelButton);
    });
    platform.Open(main);
}

TEST_F(MainWindowTest, WrongPasswordThenRightOne)
{
    platform.ExpectModal(CSearchDlg::kTemplate, [this](ui::Dialog& dialog, MemoryView& view) {
        // Typing an address and port skips the search; Connect probes the typed address itself.
        view.Type(CSearchDlg::kIpEdit, "127.0.0.2");
        view.Type(CSearchDlg::kPortEdit, Port(0));
        // Login and the message with string id 192 are queued in the order they must appear.
        platform.ExpectModal(CLoginDlg::kTemplate, Login("wrong"));
        platform.ExpectMessage(192);
        view.Click(CSearchDlg::kConnectButton);
        EXPECT_FALSE(dialog.Ended());
        EXPECT_FALSE(main.HasConnection()) << "a failed login deletes the connection";
        // The probe's reply added one row, though no search was made.
        EXPECT_EQ(view.ListCount(CSearchDlg::kDeviceList), 1) << "Connect's probe found the device";

        platform.ExpectModal(CLoginDlg::kTemplate, Login("s3cret"));
        view.Click(CSearchDlg::kConnectButton);
        EXPECT_TRUE(dialog.Ended());
    });
    platform.Open(main);
    EXPECT_FALSE(main.Ended());
    EXPECT_EQ(main.m_searchDlg.m_strFriendlyName, "Quarn-Lab-1") << "the probe's reply filled the record";
    EXPECT_EQ(main.m_strPassword, "s3cret");
}

TEST_F(MainWindowTest, CancelledLoginLeavesTheDialogOpenWithoutConnection)
{
    platform.ExpectModal(CSearchDlg::kTemplate, [this](ui::Dialog& dialog, MemoryView& view) {
        view.Type(CSearchDlg::kIpEdit, "127.0.0.9");  // no device answers there
        view.Type(CSearchDlg::kPortEdit, Port(0));
        platform.ExpectModal(CLoginDlg::kTemplate, Login("", false));
        view.Click(CSearchDlg::kConnectButton);
        EXPECT_FALSE(dialog.Ended());
        EXPECT_EQ(simulator.OpenConnections(0), 0);
        auto& search = static_cast<CSearchDlg&>(dialog);
        EXPECT_EQ(search.m_strIpAddress, "127.0.0.9") << "the record takes the typed address anyway";
        view.Click(CSearchDlg::kCancelButton);
    });
    platform.Open(main);
    platform.RunPosted();
    EXPECT_TRUE(main.Ended());
}

TEST_F(MainWindowTest, RefusedConnectionAndSilentLoginKeepTheDialogOpen)
{
    platform.ExpectModal(CSearchDlg::kTemplate, [this](ui::Dialog& dialog, MemoryView& view) {
        view.Type(CSearchDlg::kIpEdit, "127.0.0.2");
        // Port 1 refuses the connection. The login is still asked for, and message 191 follows it.
        view.Type(CSearchDlg::kPortEdit, "1");  // nothing listens there
        platform.ExpectModal(CLoginDlg::kTemplate, Login("s3cret"));
        platform.ExpectMessage(191);
        view.Click(CSearchDlg::kConnectButton);

        // The device drops the connection instead of answering "User".
        simulator.SetFault(0, "User", sim::Fault::Close().Times(1));
        view.Type(CSearchDlg::kPortEdit, Port(0));
        platform.ExpectModal(CLoginDlg::kTemplate, Login("s3cret"));
        platform.ExpectMessage(203);
        platform.ExpectMessage(192);
        view.Click(CSearchDlg::kConnectButton);
        // The time-out that the login posted must not open this dialog a second time.
        platform.RunPosted();
        EXPECT_FALSE(dialog.Ended());

        platform.ExpectModal(CLoginDlg::kTemplate, Login("s3cret"));
        view.Click(CSearchDlg::kConnectButton);
        EXPECT_TRUE(dialog.Ended());
    });
    platform.Open(main);
    // One discovery run followed by three logins: the posted time-out added no second discovery
    // run.
    EXPECT_EQ(platform.ModalRuns(), (std::vector<int>{132, 133, 133, 133}));
}

TEST_F(MainWindowTest, TimeoutOffersDiscoveryAgain)
{
    platform.ExpectModal(CSearchDlg::kTemplate, SearchAndConnect("s3cret"));
    MemoryView& view = platform.Open(main);
    view.ClickTab(CMainDlg::kTabControl, 2);
    // Clicking the Connections tab started its refresh timer, id 1.
    ASSERT_TRUE(platform.TimerRunning(main.m_tabCtrl.Connections(), 1));

    // OK: the first page is selected, loaded and shown; the page timer stays off.
    main.PostMessage(WM_APP_TIMEOUT);
    platform.ExpectModal(CSearchDlg::kTemplate, SearchAndConnect("s3cret"));
    platform.RunPosted();
    EXPECT_FALSE(main.Ended());
    EXPECT_EQ(view.TabCurSel(CMainDlg::kTabControl), 0);
    EXPECT_EQ(main.m_nLastPage, 0);
    EXPECT_TRUE(platform.ViewOf(main.m_tabCtrl.Page(0)).IsWindowVisible());
    EXPECT_FALSE(platform.ViewOf(main.m_tabCtrl.Page(2)).IsWindowVisible());
    EXPECT_FALSE(platform.TimerRunning(main.m_tabCtrl.Connections(), 1));
    // Connecting again leaves device 0 with one open connection, not two.
    EXPECT_EQ(simulator.OpenConnections(0), 1) << "the old connection was closed";

    // Cancel: the program closes.
    main.PostMessage(WM_APP_TIMEOUT);
    platform.ExpectModal(CSearchDlg::kTemplate, [](ui::Dialog&, MemoryView& search) {
        // The second time-out's discovery run starts with no rows and an empty address, whatever
        // the earlier run filled.
        EXPECT_EQ(search.ListCount(CSearchDlg::kDeviceList), 0) << "every run starts empty";
        EXPECT_EQ(search.GetText(CSearchDlg::kIpEdit), "");
        search.Click(CSearchDlg::kCancelButton);
    });
    platform.RunPosted();
    EXPECT_TRUE(main.Ended());
}

TEST_F(MainWindowTest, DeviceClosingTheConnectionClosesTheProgram)
{
    platform.ExpectModal(CSearchDlg::kTemplate, SearchAndConnect("s3cret"));
    platform.Open(main);
    platform.ExpectMessage(205);
    // SimulatePeerClosed calls the watch callback that main registered; the program ends only
    // after the message with string id 205 and the posted messages.
    ASSERT_TRUE(platform.SimulatePeerClosed());
    platform.RunPosted();
    EXPECT_TRUE(main.Ended());
}

TEST_F(MainWindowTest, TabClickRules)
{
    platform.ExpectModal(CSearchDlg::kTemplate, SearchAndConnect("s3cret"));
    MemoryView& view = platform.Open(main);
    CConnectionsPage& connections = main.m_tabCtrl.Connections();

    // The keyboard only shows a page.
    view.KeyboardSelectTab(CMainDlg::kTabControl, 2);
    EXPECT_TRUE(platform.ViewOf(connections).IsWindowVisible());
    EXPECT_FALSE(platform.TimerRunning(connections, 1));

    // A click starts the Connections timer at 2000 ms; leaving by a click stops it.
    view.ClickTab(CMainDlg::kTabControl, 0);
    view.ClickTab(CMainDlg::kTabControl, 2);
    EXPECT_EQ(platform.TimerPeriod(connections, 1), 2000);
    EXPECT_TRUE(connections.m_bTimerRunning);
    view.ClickTab(CMainDlg::kTabControl, 4);
    EXPECT_FALSE(platform.TimerRunning(connections, 1));
    EXPECT_FALSE(connections.m_bTimerRunning);

    // A click on the tab that is already selected does nothing.
    view.ClickTab(CMainDlg::kTabControl, 2);
    connections.StopRefreshTimer();
    view.ClickTab(CMainDlg::kTabControl, 2);
    EXPECT_FALSE(platform.TimerRunning(connections, 1));
    EXPECT_TRUE(platform.ViewOf(connections).IsWindowVisible());
}

TEST_F(MainWindowTest, AboutBoxFromTheSystemMenu)
{
    platform.ExpectModal(CSearchDlg::kTemplate, SearchAndConnect("s3cret"));
    platform.Open(main);
    // The About box (template 100) must open and end with OK.
    platform.ExpectModal(100, [](ui::Dialog& about, MemoryView& view) {
        EXPECT_TRUE(view.Click(ui::kIdOk));
        EXPECT_TRUE(about.Ended());
    });
    // The command with low bits 0x3 set still opens the About box.
    main.OnSysCommand(CMainDlg::kAboutCommand | 0x3);
    // No modal is queued for this command, so it must open none.
    main.OnSysCommand(0xF020);  // another system command: no dialog
}

}  // namespace
}  // namespace quarn

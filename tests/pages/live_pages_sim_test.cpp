// The Connections, Neighborhoods and Repeater pages in the main window against a
// simulated device on loopback: the page timers as the tab clicks start and stop them,
// neighbours found over time, a disconnect, and the repeater tree.
#include "connect_script.h"
#include "dialog_fixture.h"
#include "sim_devices.h"

#include "app/search_dlg.h"
#include "session/messages.h"
#include "sim/device_config.h"
#include "sim/live_commands.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using testing::DialogPlatform;
using testing::ScriptedPlatform;

// These are tab indices in the main tab control. Tab 0 is clicked to leave a page.
constexpr int kConnectionsTab = 2;
constexpr int kNeighborhoodsTab = 3;
constexpr int kRepeaterTab = 4;

class LivePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Discovery is broadcast on loopback to the simulator's discovery port, so the search
        // dialog finds the simulated devices.
        main.m_searchDlg.SetBroadcastDestination("127.255.255.255", simulator.DiscoveryPort());
        // The modal act must be queued before Open, because opening main shows the search dialog.
        // The act connects to FirstDevice by its address, control port and the simulator password.
        platform.ExpectModal(CSearchDlg::kTemplate, Connect(FirstDevice()));
        window = &platform.Open(main);
        ASSERT_TRUE(main.HasConnection());
    }

    // The device the window connects to at start.
    virtual int FirstDevice() const { return 0; }

    ScriptedPlatform::ModalAct Connect(int device)
    {
        return testing::ConnectByAddress(platform, devices.Address(device), simulator.ControlPort(device), testing::kSimPassword);
    }

    // The value is written into that device's simulated settings and read by the simulator when it
    // answers.
    void Set(const std::string& key, const std::string& value, int device = 0)
    {
        simulator.WithDeviceState(device, [&](sim::DeviceState& state) { state.settings[key] = value; });
    }

    // Commands are compared whole, so "List" or "disc 4" counts only that exact command.
    long Count(const std::string& command, int device = 0) const
    {
        const std::vector<std::string> received = simulator.ReceivedCommands(device);
        return std::count(received.begin(), received.end(), command);
    }

    void ClickTab(int index) { window->ClickTab(CMainDlg::kTabControl, index); }

    // The list collects one column's text per row, top to bottom.
    static std::vector<std::string> Column(const ui::MemoryView& view, int list, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < view.ListCount(list); ++row) texts.push_back(view.ListItemText(list, row, column));
        return texts;
    }

    // The declaration order matters: simulator refers into devices, and main takes platform, so
    // both must be built before them.
    DialogPlatform platform;
    // Device 1 leaves REPEATER out of its command list.
    testing::SimulatedDevices devices{2, 70, "Quarn-Live-", [](int index, sim::DeviceConfig& config) {
                                          if (index == 1)
                                              config.commandList = sim::RemoveCommandWord(config.commandList, "REPEATER");
                                      }};
    sim::Simulator& simulator = devices.simulator;
    CMainDlg main{platform};
    ui::MemoryView* window = nullptr;
};

TEST_F(LivePagesTest, TheConnectionsTimerRunsWhileItsTabIsCurrent)
{
    Set("bt.connections",
        "0|bt0|1001|00:0B:24:1A:2B:01|Phone|100|200|232|-3\r\n"
        "1|bt0|1002|00:0B:24:1A:2B:02|Meter|5|6|210|-4\r\n");
    CConnectionsPage& page = main.m_tabCtrl.Connections();
    const ui::MemoryView& view = platform.ViewOf(page);

    ClickTab(kConnectionsTab);
    // Clicking the tab starts timer 1 at 2000 ms and fills the list at once with one "List".
    EXPECT_EQ(platform.TimerPeriod(page, 1), 2000);
    EXPECT_EQ(Column(view, CConnectionsPage::kConnectionList, 5), (std::vector<std::string>{"Phone", "Meter"}));
    // Quality 232 with signal -3 is green. Quality 210 with signal -4 is yellow. This matches the
    // thresholds in SignalImageFor.
    EXPECT_EQ(view.ListItemImage(CConnectionsPage::kConnectionList, 0), kSignalGreen);
    EXPECT_EQ(view.ListItemImage(CConnectionsPage::kConnectionList, 1), kSignalYellow);
    EXPECT_EQ(Count("List"), 1);

    platform.Advance(4000);
    // 4000 ms is two ticks, so 3 Lists in all. Each refresh also sends "Ver".
    EXPECT_EQ(Count("List"), 3);
    EXPECT_EQ(Count("Ver"), 1 + 3) << "the start-up's and one per refresh";

    ClickTab(0);
    EXPECT_FALSE(platform.TimerRunning(page, 1));
    // With the timer stopped, another 6000 ms sends no List.
    platform.Advance(6000);
    EXPECT_EQ(Count("List"), 3);
}

TEST_F(LivePagesTest, DisconnectRemovesTheRow)
{
    Set("bt.connections",
        "0|bt0|1001|00:0B:24:1A:2B:01|Phone|100|200|232|-3\r\n"
        "4|bt1|1005|00:0B:24:1A:2B:05|Meter|5|6|190|-4\r\n");
    ClickTab(kConnectionsTab);
    ui::MemoryView& view = platform.ViewOf(main.m_tabCtrl.Connections());
    // Row 1 is the Meter, whose first column is 4. That value is what "disc 4" carries.
    view.ClickListRow(CConnectionsPage::kConnectionList, 1);
    platform.ExpectDuring("Disconnect of the Meter", {}, [&] { view.Click(CConnectionsPage::kDisconnectButton); });
    EXPECT_EQ(Count("disc 4"), 1);
    EXPECT_EQ(Column(view, CConnectionsPage::kConnectionList, 5), std::vector<std::string>{"Phone"});
    // The removed row also clears the selection.
    EXPECT_EQ(main.m_tabCtrl.Connections().m_nSelectedRow, -1);

    // A connection that is not there any more is refused.
    view.ClickListRow(CConnectionsPage::kConnectionList, 0);
    // The device's list is emptied, so the selected connection no longer exists there and the
    // disconnect is refused with 226.
    Set("bt.connections", "");
    platform.ExpectDuring("Disconnect of a connection already gone", {ScriptedPlatform::Message(226)},
                          [&] { view.Click(CConnectionsPage::kDisconnectButton); });
}

TEST_F(LivePagesTest, NeighboursAppearWhileTheInquiryRuns)
{
    CNeighborhoodsPage& page = main.m_tabCtrl.Neighborhoods();
    ui::MemoryView& view = platform.ViewOf(page);
    ClickTab(kNeighborhoodsTab);
    // The inquiry starts off, so opening the tab does not start the timer.
    EXPECT_FALSE(platform.TimerRunning(page, 1)) << "the inquiry is off";
    EXPECT_TRUE(view.IsEnabled(CNeighborhoodsPage::kStartButton));

    view.Type(CNeighborhoodsPage::kIntervalEdit, "12");
    view.Click(CNeighborhoodsPage::kStartButton);
    // The typed interval goes into the command. The length 5 and the code 0x9E8B33 are what
    // PinqOnCommand writes for access code 0.
    EXPECT_EQ(Count("pinq on 12 5 0x9E8B33"), 1);
    // After Start, the page reloads and finds the inquiry on, and that starts the timer.
    ASSERT_TRUE(platform.TimerRunning(page, 1)) << "the reload found the inquiry on";
    for (int tick = 1; tick <= 3; ++tick) {
        platform.Advance(2000);
        EXPECT_EQ(view.ListCount(CNeighborhoodsPage::kNeighbourList), tick) << "one more each inquiry round";
    }
    EXPECT_EQ(view.ListItemText(CNeighborhoodsPage::kNeighbourList, 0, 0), "00:1B:DC:0F:21:7A");
    EXPECT_EQ(view.ListItemText(CNeighborhoodsPage::kNeighbourList, 0, 1), "0x5A020C");
    EXPECT_EQ(view.ListItemText(CNeighborhoodsPage::kNeighbourList, 0, 2), "Galaxy-Park");

    // Leaving the tab stops the refresh, coming back starts it again.
    ClickTab(0);
    EXPECT_FALSE(platform.TimerRunning(page, 1));
    platform.Advance(4000);
    // "ngbrh" is sent once per tick, three in all. None are sent while the tab is away.
    EXPECT_EQ(Count("ngbrh"), 3);
    ClickTab(kNeighborhoodsTab);
    EXPECT_TRUE(platform.TimerRunning(page, 1));

    view.Click(CNeighborhoodsPage::kStopButton);
    EXPECT_EQ(Count("pinq off"), 1);
    // Stop sends "pinq off" and stops the timer. No further "ngbrh" follows.
    EXPECT_FALSE(platform.TimerRunning(page, 1));
    platform.Advance(4000);
    EXPECT_EQ(Count("ngbrh"), 3);
}

TEST_F(LivePagesTest, TheDiscoveryDialogAfterATimeoutRunsWithoutPageTicks)
{
    ClickTab(kConnectionsTab);
    // The Neighborhoods timer is started directly, even though its tab is not current.
    main.m_tabCtrl.Neighborhoods().StartRefreshTimer();
    const long lists = Count("List");
    // The posted timeout opens the search dialog when RunPosted delivers it. Both page timers must
    // already be stopped inside the dialog.
    main.PostMessage(WM_APP_TIMEOUT);
    platform.ExpectModal(CSearchDlg::kTemplate, [&](ui::Dialog&, ui::MemoryView& search) {
        EXPECT_FALSE(platform.TimerRunning(main.m_tabCtrl.Connections(), 1));
        EXPECT_FALSE(platform.TimerRunning(main.m_tabCtrl.Neighborhoods(), 1));
        platform.Advance(6000);  // the operator takes their time
        search.Click(CSearchDlg::kCancelButton);
    });
    platform.RunPosted();
    EXPECT_EQ(Count("List"), lists) << "no page talked to the device while the dialog was open";
    // No time passed before the dialog, so the Neighborhoods timer never ticked.
    EXPECT_EQ(Count("ngbrh"), 0);
}

TEST_F(LivePagesTest, TheRepeaterTree)
{
    // "R:Hall|Rep-A|1|00:0A" puts Rep-A, labelled with its last field, under Hall. Each "D:" line
    // puts a device under the node it names.
    Set("repeater.topology", "R:Hall|Rep-A|1|00:0A\r\nD:Rep-A|Sensor|00:02\r\nD:Hall|Phone|00:01\r\n");
    ClickTab(kRepeaterTab);
    const ui::MemoryView& view = platform.ViewOf(main.m_tabCtrl.Repeater());
    const std::vector<ui::TreeItem> roots = view.TreeChildren(CRepeaterPage::kTopologyTree, {});
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(view.TreeText(CRepeaterPage::kTopologyTree, roots[0]), "Hall");
    const std::vector<ui::TreeItem> below = view.TreeChildren(CRepeaterPage::kTopologyTree, roots[0]);
    ASSERT_EQ(below.size(), 2u);
    EXPECT_EQ(view.TreeText(CRepeaterPage::kTopologyTree, below[0]), "Rep-A ( 00:0A )");
    // The repeater sits before the device under the same parent.
    EXPECT_EQ(view.TreeText(CRepeaterPage::kTopologyTree, below[1]), "Phone ( 00:01 )");
    const std::vector<ui::TreeItem> second = view.TreeChildren(CRepeaterPage::kTopologyTree, below[0]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(view.TreeText(CRepeaterPage::kTopologyTree, second[0]), "Sensor ( 00:02 )");
    // Refresh is enabled because device 0's command list includes REPEATER.
    EXPECT_TRUE(view.IsEnabled(CRepeaterPage::kRefreshButton));
}

TEST_F(LivePagesTest, AFixedNeighbourListIsAnsweredAsItIs)
{
    Set("ngbrh.fixed", "00:0B:24:00:00:01 0x001F00 Fixed-One\r\n");
    CNeighborhoodsPage& page = main.m_tabCtrl.Neighborhoods();
    ClickTab(kNeighborhoodsTab);
    // The inquiry is off, so the tab does not start the timer, and it is started directly.
    page.StartRefreshTimer();
    platform.Advance(6000);
    const ui::MemoryView& view = platform.ViewOf(page);
    // Three ticks in 6000 ms still leave one row, because each tick replaces the list rather than
    // adding to it.
    EXPECT_EQ(Column(view, CNeighborhoodsPage::kNeighbourList, 2), std::vector<std::string>{"Fixed-One"});
}

TEST_F(LivePagesTest, TheDemoDeviceShowsEveryPageAlive)
{
    simulator.WithDeviceState(0, [](sim::DeviceState& state) { sim::AddDemoLiveState(state, 0); });

    ClickTab(kConnectionsTab);
    const ui::MemoryView& connections = platform.ViewOf(main.m_tabCtrl.Connections());
    std::vector<int> images;
    for (int row = 0; row < connections.ListCount(CConnectionsPage::kConnectionList); ++row) {
        images.push_back(connections.ListItemImage(CConnectionsPage::kConnectionList, row));
    }
    // The three demo connections cover all three signal images in row order.
    EXPECT_EQ(images, (std::vector<int>{kSignalGreen, kSignalYellow, kSignalRed}));
    const std::string tx = connections.ListItemText(CConnectionsPage::kConnectionList, 0, 6);
    platform.Advance(2000);
    // Column 6 of the first row is compared across one tick of 2000 ms.
    EXPECT_NE(connections.ListItemText(CConnectionsPage::kConnectionList, 0, 6), tx) << "the traffic grows";

    ClickTab(kNeighborhoodsTab);
    EXPECT_TRUE(platform.TimerRunning(main.m_tabCtrl.Neighborhoods(), 1)) << "the inquiry runs from the start";
    platform.Advance(8000);
    // Four ticks in 8000 ms yield two neighbours.
    EXPECT_EQ(platform.ViewOf(main.m_tabCtrl.Neighborhoods()).ListCount(CNeighborhoodsPage::kNeighbourList), 2);

    ClickTab(kRepeaterTab);
    const ui::MemoryView& repeater = platform.ViewOf(main.m_tabCtrl.Repeater());
    const std::vector<ui::TreeItem> roots = repeater.TreeChildren(CRepeaterPage::kTopologyTree, {});
    ASSERT_EQ(roots.size(), 1u);
    const std::vector<ui::TreeItem> repeaters = repeater.TreeChildren(CRepeaterPage::kTopologyTree, roots[0]);
    ASSERT_FALSE(repeaters.empty());
    EXPECT_FALSE(repeater.TreeChildren(CRepeaterPage::kTopologyTree, repeaters[0]).empty()) << "two levels";
}

// Device 1 does not list the command and refuses it.
class WithoutRepeaterTest : public LivePagesTest {
protected:
    // Device 1 leaves REPEATER out of its command list.
    int FirstDevice() const override { return 1; }
};

TEST_F(WithoutRepeaterTest, TheTabSendsNothingAndTheDeviceRefusesTheCommand)
{
    ClickTab(kRepeaterTab);
    // The page checks the command list and sends nothing.
    EXPECT_EQ(Count("repeater", 1), 0);
    EXPECT_FALSE(platform.ViewOf(main.m_tabCtrl.Repeater()).IsEnabled(CRepeaterPage::kRefreshButton));
    // Calling OnRefresh directly still sends "repeater", and the refusal raises 209.
    platform.ExpectDuring("a refresh the device refuses", {ScriptedPlatform::Message(209)},
                          [&] { main.m_tabCtrl.Repeater().OnRefresh(); });
    EXPECT_EQ(Count("repeater", 1), 1);
}

}  // namespace
}  // namespace quarn

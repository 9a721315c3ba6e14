// Serial Hub, Route Setting and SD List on a scripted device, and Apply's routes read
// back from a simulated device.

#include "dialog_fixture.h"
#include "sim_devices.h"

#include "app/main_dlg.h"
#include "modes/device_list_dlg.h"
#include "modes/route_setting_dlg.h"
#include "modes/serial_hub_dlg.h"
#include "net/login.h"
#include "net/tcp_connection.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Hub = CSerialHubDlg;
using Setting = CRouteSettingDlg;
using testing::ScriptedPlatform;

constexpr const char* kX = "00:00:00:00:00:0A";
constexpr const char* kY = "00:00:00:00:00:0B";
constexpr const char* kZ = "00:00:00:00:00:0C";

// Builds a reply in the form the hub loads: "from > to" lines, then the "+OK" line.
std::string RouteReply(const std::vector<std::pair<const char*, const char*>>& routes)
{
    std::string reply;
    for (const auto& [from, to] : routes) reply += std::string(from) + " > " + to + "\r\n";
    return reply + "+OK\r\n";
}

// Collects one column of every row of the hub's route list, in display order.
std::vector<std::string> Column(const ui::MemoryView& view, int column)
{
    std::vector<std::string> cells;
    for (int row = 0; row < view.ListCount(Hub::kRouteList); ++row)
        cells.push_back(view.ListItemText(Hub::kRouteList, row, column));
    return cells;
}

class SerialHubTest : public testing::DeviceDialogTest {
protected:
    ~SerialHubTest() override { ui::SetMaskedEditSeparators(std::nullopt); }
    // A hub constructed once per test for tests that show a single hub. The load test builds its
    // own hub in each case.
    Hub hub{platform, main};
};

TEST_F(SerialHubTest, ALoadWithoutBothWholeRepliesKeepsApplyDisabled)
{
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        std::vector<ScriptedPlatform::Raised> raised;
        bool applyEnabled;
    };
    const std::string whole = RouteReply({{kX, kY}});
    // On opening, the hub sends one "route" query per reply it gets, two when both are whole. A
    // failed first load stops after one query, which is why "no answer" lists a single reply.
    const Case cases[] = {
        {"no answer", {""}, {ScriptedPlatform::Message(206)}, false},
        {"second unanswered", {whole, ""}, {ScriptedPlatform::Message(206)}, false},
        {"no +OK at all", {"A > B\r\n+O"}, {ScriptedPlatform::Message(207)}, false},
        {"+OK without its line end", {"A > B\r\n+OK", "A > B\r\n+OK"}, {ScriptedPlatform::Message(207)}, false},
        {"whole", {whole, whole}, {}, true},
    };
    for (const Case& c : cases) {
        Hub dialog{platform, main};
        for (const std::string& reply : c.replies) Answer(reply);
        std::vector<ScriptedPlatform::Raised> raised = {
            ScriptedPlatform::Modal(Hub::kTemplate, [&c](ui::Dialog&, ui::MemoryView& view) {
                EXPECT_EQ(view.IsEnabled(Hub::kApplyButton), c.applyEnabled) << c.name;
                view.PressClose();
            })};
        raised.insert(raised.end(), c.raised.begin(), c.raised.end());
        // device->sent accumulates across cases, so each case measures only its own growth.
        const std::size_t sentBefore = device->sent.size();
        platform.ExpectDuring(c.name, raised, [&] { dialog.DoModal(&main); });
        EXPECT_EQ(device->sent.size() - sentBefore, c.replies.size()) << c.name;
        // Apply is not possible after a load that failed: it would clear the device's table.
        if (!c.applyEnabled) {
            // Calling OnApply directly after a failed load must add nothing to what was sent.
            dialog.OnApply();
            EXPECT_EQ(device->sent.size() - sentBefore, c.replies.size()) << c.name;
        }
    }
    EXPECT_TRUE(platform.posted.empty());
}

TEST_F(SerialHubTest, ApplySendsTheExactLinesAndStopsAtTheFirstRefusal)
{
    const std::string reply = RouteReply({{kX, kY}, {kX, kZ}, {kY, kX}});
    // The queued answers are two replies for the two loads, +OK for "route ptp", +OK for "route
    // manual", and -ERR for the first "route add".
    Answer({reply, reply, "+OK\r\n", "+OK\r\n", "-ERR\r\n"});
    platform.ExpectModal(Hub::kTemplate, [this](ui::Dialog& dialog, ui::MemoryView& view) {
        // Y>X is folded into the X row as "<->", and Z continues the X group with a blank source
        // and "-->".
        EXPECT_EQ(Column(view, 0), (std::vector<std::string>{kX, ""}));
        EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"<->", "-->"}));
        EXPECT_EQ(Column(view, 2), (std::vector<std::string>{kY, kZ}));
        platform.ExpectDuring("Apply refused at its first route", {ScriptedPlatform::Message(207)},
                              [&] { view.Click(Hub::kApplyButton); });
        EXPECT_FALSE(dialog.Ended()) << "the rows stay for another Apply";
        Answer({"+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n"});
        view.Click(Hub::kApplyButton);
    });
    EXPECT_EQ(hub.DoModal(&main), ui::kIdOk);
    const std::vector<std::string> lines = {"route ptp\r\n", "route manual\r\n",
                                            std::string("route add ") + kX + " " + kY + " " + kZ + "\r\n",
                                            std::string("route add ") + kY + " " + kX + "\r\n"};
    // The sent lines are the two load queries, the refused Apply's first three lines, and then all
    // four lines of the second, accepted Apply.
    std::vector<std::string> expected = {"route\r\n", "route\r\n", lines[0], lines[1], lines[2]};
    expected.insert(expected.end(), lines.begin(), lines.end());
    EXPECT_EQ(device->sent, expected);
    EXPECT_TRUE(platform.posted.empty());
}

TEST_F(SerialHubTest, ClearAsksFirstAndEditOfAGroupTooLargeOnlyBeeps)
{
    std::vector<std::pair<const char*, const char*>> routes;
    // static keeps these strings alive for the whole test, because routes stores only their c_str
    // pointers. Indexes below 10 get a leading "0", which gives 00 to 14.
    static const std::vector<std::string> destinations = [] {
        std::vector<std::string> all;
        for (int i = 0; i < 15; ++i) all.push_back("00:00:00:00:01:" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        return all;
    }();
    for (const std::string& to : destinations) routes.emplace_back(kX, to.c_str());
    const std::string reply = RouteReply(routes);
    Answer({reply, reply});
    platform.ExpectModal(Hub::kTemplate, [&](ui::Dialog&, ui::MemoryView& view) {
        EXPECT_EQ(view.ListCount(Hub::kRouteList), 15);
        view.ClickListRow(Hub::kRouteList, 0);
        view.Click(Hub::kEditButton);
        // Edit on a fifteen-destination group opens nothing and only beeps once.
        EXPECT_EQ(platform.BeepCount(), 1);
        platform.ExpectDuring("Clear, answered No", {ScriptedPlatform::MessageText("Clear all?", ui::kIdNo)},
                              [&] { view.Click(Hub::kClearButton); });
        ASSERT_FALSE(platform.Messages().empty());
        EXPECT_EQ(platform.Messages().back().caption, "Velmo");
        EXPECT_EQ(platform.Messages().back().icon, ui::MessageIcon::Exclamation);
        EXPECT_EQ(platform.Messages().back().buttons, ui::MessageButtons::YesNo);
        Answer({"+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n"});
        platform.ExpectDuring("Clear, answered Yes", {ScriptedPlatform::MessageText("Clear all?", ui::kIdYes)},
                              [&] { view.Click(Hub::kClearButton); });
        EXPECT_EQ(view.ListCount(Hub::kRouteList), 0);
        view.Click(Hub::kDelButton);  // no row: nothing
        view.PressClose();
    });
    hub.DoModal(&main);
    EXPECT_EQ(std::vector<std::string>(device->sent.end() - 4, device->sent.end()),
              (std::vector<std::string>{"route ptp\r\n", "route manual\r\n", "route\r\n", "route\r\n"}));
}

TEST_F(SerialHubTest, RouteSettingTakesFilledRowsInOrderAndRefusesPartlyFilledOnes)
{
    ui::SetMaskedEditSeparators(LocaleSeparators{'.', ',', '.', '/'});
    Setting setting{platform, main, RouteGroup{}};
    const int result = RunModal(setting, [this](ui::Dialog&, ui::MemoryView& view) {
        // An empty source shows all twelve positions as underscores.
        EXPECT_EQ(view.MaskedEditEnteredText(Setting::kFromEdit), std::string(12, '_'));
        view.Type(Setting::kToEdits[1], "00000000000B");
        view.Type(Setting::kToEdits[4], "00000000000C");
        view.Click(Setting::kBothChecks[4]);
        platform.ExpectDuring("OK without a source", {ScriptedPlatform::Message(208)}, [&] { view.Click(Setting::kOkButton); });
        view.Type(Setting::kFromEdit, "00000000000A");
        // A destination with only four of its twelve digits counts as partly filled and raises
        // 208, just as a missing source does.
        view.Type(Setting::kToEdits[7], "0000");
        platform.ExpectDuring("OK with a partly filled destination", {ScriptedPlatform::Message(208)},
                              [&] { view.Click(Setting::kOkButton); });
        view.SetText(Setting::kToEdits[7], "");
        view.Click(Setting::kOkButton);
    });
    ASSERT_EQ(result, ui::kIdOk);
    EXPECT_EQ(setting.m_result.source, kX);
    EXPECT_EQ(setting.m_result.destinations, (std::vector<std::pair<std::string, bool>>{{kY, false}, {kZ, true}}));
}

TEST_F(SerialHubTest, TheSdListOffersTheFourthFieldAndAnEmptyPickKeepsTheTypedAddress)
{
    // The constructor's group fills the dialog: its source goes in From and the first destination
    // goes in row 0 with its both-ways check set.
    Setting setting{platform, main, RouteGroup{kX, {{kY, true}}}};
    const int result = RunModal(setting, [this](ui::Dialog&, ui::MemoryView& view) {
        EXPECT_EQ(view.GetCheck(Setting::kBothChecks[0]), 1);
        // The answer to the device list query has one line per connection, with fields split on
        // '|'. The second line has no fourth field, so its address cell is empty. Picking row 0
        // puts that line's fourth field into To 0.
        Answer("0|dev|7000|00:11:22:33:44:55|name|1|2\r\n1|dev|7001\r\n+OK\r\n");
        platform.ExpectDuring("pick a connection",
                              {ScriptedPlatform::Modal(CDeviceListDlg::kTemplate,
                                                       [](ui::Dialog&, ui::MemoryView& list) {
                                                           EXPECT_EQ(list.ListCount(CDeviceListDlg::kAddressList), 2);
                                                           EXPECT_EQ(list.ListItemText(CDeviceListDlg::kAddressList, 1, 0), "");
                                                           list.SelectListRow(CDeviceListDlg::kAddressList, 0);
                                                           list.Click(CDeviceListDlg::kApplyButton);
                                                       })},
                              [&] { view.Click(Setting::kToPicks[0]); });
        // This device list has no entries, and Apply with nothing selected leaves the typed source
        // kX in place.
        Answer("+OK\r\n");
        platform.ExpectDuring(
            "Apply with nothing picked",
            {ScriptedPlatform::Modal(CDeviceListDlg::kTemplate,
                                     [](ui::Dialog&, ui::MemoryView& list) { list.Click(CDeviceListDlg::kApplyButton); })},
            [&] { view.Click(Setting::kFromPick); });
        view.Click(Setting::kOkButton);
    });
    ASSERT_EQ(result, ui::kIdOk);
    EXPECT_EQ(setting.m_result.source, kX);
    // The picked address replaces kY but keeps row 0's both-ways flag.
    EXPECT_EQ(setting.m_result.destinations, (std::vector<std::pair<std::string, bool>>{{"00:11:22:33:44:55", true}}));
}

// Logs in to a simulated device and sends routes directly. The hub is then shown twice, each time
// loading and applying, and the second showing must match the first, so an Apply rewrites exactly
// the routes it loaded.
TEST(SerialHubRoundTrip, AppliedRoutesComeBackAsTheSameRows)
{
    testing::SimulatedDevices devices{1, 62, "Quarn-Hub-"};
    testing::ScriptedPlatform platform;
    CMainDlg main{platform};
    main.SetConnection(TcpConnection::Connect(devices.Address(0), devices.ControlPort(0)));
    ASSERT_EQ(DoLogin(main.Channel(), "admin", testing::kSimPassword), LoginOutcome::Accepted);
    main.Channel().SendCommand(std::string("route add ") + kX + " " + kY + " " + kZ + "\r\n", 3);
    main.Channel().SendCommand(std::string("route add ") + kY + " " + kX + "\r\n", 3);

    std::vector<std::string> shown[2];
    for (std::vector<std::string>& rows : shown) {
        Hub hub{platform, main};
        platform.ExpectModal(Hub::kTemplate, [&rows](ui::Dialog&, ui::MemoryView& view) {
            for (int row = 0; row < view.ListCount(Hub::kRouteList); ++row) {
                rows.push_back(view.ListItemText(Hub::kRouteList, row, 0) + " " + view.ListItemText(Hub::kRouteList, row, 1) +
                               " " + view.ListItemText(Hub::kRouteList, row, 2));
            }
            view.Click(Hub::kApplyButton);
        });
        EXPECT_EQ(hub.DoModal(&main), ui::kIdOk);
    }
    EXPECT_EQ(shown[0], (std::vector<std::string>{std::string(kX) + " <-> " + kY, std::string(" --> ") + kZ}));
    // Equal rows after the first Apply show that the device holds the same routes the hub loaded.
    EXPECT_EQ(shown[1], shown[0]);
}

}  // namespace
}  // namespace quarn

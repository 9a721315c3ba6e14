// The Neighborhoods page against a scripted device: the firmware gate, the periodic
// inquiry's state and values, Start and Stop, and the list the timer fills.
#include "dialog_fixture.h"

#include "pages/neighborhoods_page.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Page = CNeighborhoodsPage;
using testing::DeviceDialogTest;
using testing::ScriptedPlatform;

// The controls that must all be enabled while idle and all disabled while running; the Stop button
// is left out because it always moves the opposite way.
const std::vector<int> kSettingControls = {Page::kStartButton, Page::kIntervalEdit, Page::kLengthEdit, Page::kAccessCodeCombo};

class NeighborhoodsPageTest : public DeviceDialogTest {
protected:
    // Firmware 0x202 is past the gate that the firmware test shows between 0x106 (everything
    // disabled) and 0x107 (commands sent), so every other test here talks to the device.
    NeighborhoodsPageTest() : page(main.m_tabCtrl.Neighborhoods()), view(Realise(page)) { main.SetFirmwareVersion(0x202); }

    // "running", "idle", or what the controls show instead.
    std::string State() const
    {
        // Both flags start true and each one survives only if all four setting controls agree with
        // it.
        bool settings = true, noSettings = true;
        for (int id : kSettingControls) {
            settings = settings && view.IsEnabled(id);
            noSettings = noSettings && !view.IsEnabled(id);
        }
        // "running" needs all four settings off and Stop on, and "idle" needs the reverse; a
        // single control out of step gives "mixed", which no test expects.
        if (noSettings && view.IsEnabled(Page::kStopButton)) return "running";
        if (settings && !view.IsEnabled(Page::kStopButton)) return "idle";
        return "mixed";
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        // Each row joins its three columns with "|", so a device with no name ends in a bare "|",
        // as in "00:0B:24:3C:11:02|0x001F00|".
        for (int row = 0; row < view.ListCount(Page::kNeighbourList); ++row) {
            rows.push_back(view.ListItemText(Page::kNeighbourList, row, 0) + "|" +
                           view.ListItemText(Page::kNeighbourList, row, 1) + "|" +
                           view.ListItemText(Page::kNeighbourList, row, 2));
        }
        return rows;
    }

    // Asks the platform rather than the page, so the load test can check that it agrees with
    // page.m_bTimerRunning.
    bool TimerRunning() const { return platform.TimerRunning(page, Page::kRefreshTimer); }

    Page& page;
    ui::MemoryView& view;
};

TEST_F(NeighborhoodsPageTest, CreationBuildsTheListWithoutTalking)
{
    const std::vector<std::pair<std::string, int>> columns = {{"BDADDR", 120}, {"CoD", 100}, {"Bluetooth Friendly Name", 240}};
    ASSERT_EQ(view.ListColumnCount(Page::kNeighbourList), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view.ListColumnTitle(Page::kNeighbourList, i), columns[i].first);
        EXPECT_EQ(view.ListColumnWidth(Page::kNeighbourList, i), columns[i].second);
        EXPECT_EQ(view.ListColumnAlign(Page::kNeighbourList, i), ui::Align::Left);
    }
    EXPECT_TRUE(view.ListFullRowSelect(Page::kNeighbourList));
    EXPECT_TRUE(view.ListGridLines(Page::kNeighbourList));
    EXPECT_EQ(view.ComboItems(Page::kAccessCodeCombo), (std::vector<std::string>{"General", "Limited"}));
    // Building the list and the combo sends no command to the device.
    EXPECT_TRUE(device->sent.empty());
}

TEST_F(NeighborhoodsPageTest, FirmwareBefore17DisablesEverythingAndSendsNothing)
{
    // Below 1.7 a load disables all six controls, the list included, and never sends pinq.
    main.SetFirmwareVersion(0x106);
    page.LoadFromDevice();
    EXPECT_TRUE(device->sent.empty());
    for (int id : {Page::kStartButton, Page::kStopButton, Page::kIntervalEdit, Page::kLengthEdit, Page::kAccessCodeCombo,
                   Page::kNeighbourList}) {
        EXPECT_FALSE(view.IsEnabled(id)) << id;
    }

    // A later device with firmware 1.7: the controls follow the inquiry, the list stays off.
    main.SetFirmwareVersion(0x107);
    // The pinq reply reads "+OK", then On or Off, the interval, the length and the access code.
    Answer("+OK Off 10 5 0x9E8B33\r\n");
    page.LoadFromDevice();
    EXPECT_EQ(device->sent, std::vector<std::string>{"pinq\r\n"});
    EXPECT_EQ(State(), "idle");
    // The list disabled by the earlier 1.6 load stays off once the gate is passed.
    EXPECT_FALSE(view.IsEnabled(Page::kNeighbourList));
}

TEST_F(NeighborhoodsPageTest, LoadShowsTheInquiryAndStartsTheTimerWhenItRuns)
{
    struct Case {
        const char* reply;
        const char* state;
        bool timer;
        const char* interval;
        const char* length;
        int accessCode;
    };
    // Only "On" starts the 2000 ms timer. The code 0x9E8B33 selects General (0); any other code,
    // or none, selects Limited (1). A missing length leaves its edit empty.
    const Case cases[] = {
        {"+OK On 10 5 0x9E8B33\r\n", "running", true, "10", "5", 0},
        {"+OK Off 20 8 0x9E8B00\r\n", "idle", false, "20", "8", 1},
        {"+OK Off 30 9 0x000001\r\n", "idle", false, "30", "9", 1},
        {"+OK Off 10\r\n", "idle", false, "10", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Stops the timer left by the "On" case, so each case starts with none running.
        page.StopRefreshTimer();
        Answer(c.reply);
        page.LoadFromDevice();
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(TimerRunning(), c.timer);
        EXPECT_EQ(page.m_bTimerRunning, c.timer);
        if (c.timer) {
            EXPECT_EQ(platform.TimerPeriod(page, Page::kRefreshTimer), 2000);
        }
        EXPECT_EQ(view.GetText(Page::kIntervalEdit), c.interval);
        EXPECT_EQ(view.GetText(Page::kLengthEdit), c.length);
        EXPECT_EQ(view.ComboCurSel(Page::kAccessCodeCombo), c.accessCode);
    }
    // Each of the four pinq loads waited 3.
    EXPECT_EQ(CommandWaits(), std::vector<int>(4, 3));
}

TEST_F(NeighborhoodsPageTest, AFailedReadShows202WithoutATimeout)
{
    // Silence and a refusal both raise message 202 and post no time-out to the main window.
    for (const char* reply : {"", "-ERR\r\n"}) {
        Answer(reply);
        platform.ExpectDuring(std::string("pinq answered \"") + reply + "\"", {ScriptedPlatform::Message(202)},
                              [&] { page.LoadFromDevice(); });
    }
    EXPECT_TRUE(platform.PostedTo(main).empty());
    EXPECT_FALSE(TimerRunning());
}

TEST_F(NeighborhoodsPageTest, StartSendsTheTypedValuesAsOneLineThenReloads)
{
    // "+OK Off 10" fills only the interval, so the length is empty and the combo falls back to
    // Limited.
    Answer("+OK Off 10\r\n");  // the length and code are missing: empty and Limited
    page.LoadFromDevice();
    view.Type(Page::kLengthEdit, "6");
    // The empty reply answers Start's "pinq on" without raising anything; the second reply feeds
    // the reload that follows.
    Answer({"", "+OK On 10 6 0x9E8B00\r\n"});  // Start's own reply is not looked at
    platform.ExpectDuring("Start", {}, [&] { view.Click(Page::kStartButton); });
    // The Start line is built from the edits and the combo: interval 10, typed length 6, Limited
    // as 0x9E8B00. The reload's "On" then makes the page running.
    EXPECT_EQ(device->sent, (std::vector<std::string>{"pinq\r\n", "pinq on 10 6 0x9E8B00\r\n", "pinq\r\n"}));
    EXPECT_EQ(State(), "running");
    EXPECT_TRUE(TimerRunning());

    // General when the combo says so.
    page.StopRefreshTimer();
    Answer("+OK Off 10 6 0x9E8B00\r\n");
    page.LoadFromDevice();
    view.SelectCombo(Page::kAccessCodeCombo, 0);
    Answer({"+OK\r\n", "+OK Off 10 6 0x9E8B33\r\n"});
    view.Click(Page::kStartButton);
    // Entries 0 to 2 are the first round and entry 3 is this load's pinq, so entry 4 is Start's
    // line, now carrying General's 0x9E8B33.
    EXPECT_EQ(device->sent.at(4), "pinq on 10 6 0x9E8B33\r\n");
}

TEST_F(NeighborhoodsPageTest, StopKillsTheTimerAndTurnsTheInquiryOff)
{
    Answer("+OK On 10 5 0x9E8B33\r\n");
    page.LoadFromDevice();
    ASSERT_TRUE(TimerRunning());
    Answer("");  // Stop's reply is not looked at either
    // An empty reply to "pinq off" raises nothing.
    platform.ExpectDuring("Stop", {}, [&] { view.Click(Page::kStopButton); });
    EXPECT_FALSE(TimerRunning());
    EXPECT_FALSE(page.m_bTimerRunning);
    EXPECT_EQ(device->sent.back(), "pinq off\r\n");
    EXPECT_EQ(State(), "idle");
    platform.Advance(10000);
    // Stop does not reload, and after 10 s nothing more is polled: only the first pinq and "pinq
    // off" were sent.
    EXPECT_EQ(device->sent.size(), 2u);
}

TEST_F(NeighborhoodsPageTest, EachTickShowsTheDevicesFound)
{
    Answer("+OK On 10 5 0x9E8B33\r\n");
    page.LoadFromDevice();
    // A tick reply has one line per device, giving BDADDR, CoD and an optional name, and ends with
    // +OK.
    Answer("00:1B:DC:0F:21:7A 0x5A020C Galaxy-Park\r\n+OK\r\n");
    Answer("00:1B:DC:0F:21:7A 0x5A020C Galaxy-Park\r\n00:0B:24:3C:11:02 0x001F00\r\n+OK\r\n");
    Answer("");                                         // silence: the list stays
    Answer("-ERR\r\n");                                 // a refusal: the list stays
    // A reply that starts with +OK empties the list; the device line after it is not shown.
    Answer("+OK\r\n00:0B:24:3C:11:02 0x001F00 X\r\n");  // +OK first: empty
    const std::vector<std::vector<std::string>> after = {
        {"00:1B:DC:0F:21:7A|0x5A020C|Galaxy-Park"},
        {"00:1B:DC:0F:21:7A|0x5A020C|Galaxy-Park", "00:0B:24:3C:11:02|0x001F00|"},
        {"00:1B:DC:0F:21:7A|0x5A020C|Galaxy-Park", "00:0B:24:3C:11:02|0x001F00|"},
        {"00:1B:DC:0F:21:7A|0x5A020C|Galaxy-Park", "00:0B:24:3C:11:02|0x001F00|"},
        {},
    };
    platform.ExpectDuring("five ticks", {}, [&] {
        for (std::size_t tick = 0; tick < after.size(); ++tick) {
            platform.Advance(2000);
            EXPECT_EQ(Rows(), after[tick]) << "tick " << tick + 1;
        }
    });
    // The load waited 3 and each of the five ticks waited 2.
    EXPECT_EQ(CommandWaits(), (std::vector<int>{3, 2, 2, 2, 2, 2}));
}

}  // namespace
}  // namespace quarn

// The Connections page against a scripted device: the list and its images, the refresh
// timer on the virtual clock, the failures, and Disconnect with the selection it keeps.
#include "dialog_fixture.h"

#include "pages/connections_page.h"
#include "session/messages.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

using Page = CConnectionsPage;
using testing::DeviceDialogTest;
using testing::ScriptedPlatform;

// Version 2.2.1; the rows on this firmware get images, unlike the 2.0.9 case below.
const std::string kVer = "+OK Ver 2.2.1\r\n";
// Fields separated by "|"; the first seven fill columns 1 to 7. With these three rows and kVer,
// the tests expect images 0, 1 and 2.
const std::string kPhone = "0|bt0|1001|00:0B:24:1A:2B:01|Phone|100|200|232|-3\r\n";
const std::string kMeter = "1|bt0|1002|00:0B:24:1A:2B:02|Meter|5|6|210|-4\r\n";
const std::string kScale = "2|bt1|1003|00:0B:24:1A:2B:03|Scale|7|8|190|-2\r\n";

class ConnectionsPageTest : public DeviceDialogTest {
protected:
    // Realise builds the page's view; page is declared before view, so it is set first.
    ConnectionsPageTest() : page(main.m_tabCtrl.Connections()), view(Realise(page)) {}

    // The device's answers to one refresh: the rows with their "+OK" line, then "Ver".
    void AnswerRefresh(const std::string& rows, const std::string& ver = kVer) { Answer({rows + "+OK\r\n", ver}); }

    // Each row as "idx address image".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < view.ListCount(Page::kConnectionList); ++row) {
            rows.push_back(view.ListItemText(Page::kConnectionList, row, 1) + " " +
                           view.ListItemText(Page::kConnectionList, row, 4) + " " +
                           std::to_string(view.ListItemImage(Page::kConnectionList, row)));
        }
        return rows;
    }

    Page& page;
    ui::MemoryView& view;
};

TEST_F(ConnectionsPageTest, CreationBuildsTheListWithoutTalking)
{
    // The titles keep their leading spaces exactly as the page sets them.
    const std::vector<std::pair<std::string, int>> columns = {
        {"", 20},     {"idx", 30},   {"dev", 35}, {" Port", 45}, {"          Addr", 115}, {"         Name", 110},
        {"  Tx", 50}, {"    Rx", 50}};
    ASSERT_EQ(view.ListColumnCount(Page::kConnectionList), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(view.ListColumnTitle(Page::kConnectionList, i), columns[i].first);
        EXPECT_EQ(view.ListColumnWidth(Page::kConnectionList, i), columns[i].second);
        EXPECT_EQ(view.ListColumnAlign(Page::kConnectionList, i), ui::Align::Left);
    }
    EXPECT_EQ(view.ListFont(Page::kConnectionList), (std::pair<std::string, double>{"SYSTEM_FIXED_FONT", 9.5}));
    EXPECT_EQ(view.ListImages(Page::kConnectionList),
              (std::vector<std::string>{"signal-green", "signal-yellow", "signal-red", "signal-none"}));
    EXPECT_TRUE(view.ListFullRowSelect(Page::kConnectionList));
    EXPECT_TRUE(view.ListGridLines(Page::kConnectionList));
    EXPECT_FALSE(view.IsEnabled(Page::kDisconnectButton));
    // -1 means that no row is selected.
    EXPECT_EQ(page.m_nSelectedRow, -1);
    // Creating the page sends nothing to the device.
    EXPECT_TRUE(device->sent.empty());
}

TEST_F(ConnectionsPageTest, LoadReadsListThenVerAndShowsEveryField)
{
    AnswerRefresh(kPhone + kMeter + kScale);
    page.LoadFromDevice();

    EXPECT_EQ(device->sent, (std::vector<std::string>{"List\r\n", "Ver\r\n"}));
    // List waits 10 and Ver waits 1.
    EXPECT_EQ(CommandWaits(), (std::vector<int>{10, 1}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0 00:0B:24:1A:2B:01 0", "1 00:0B:24:1A:2B:02 1", "2 00:0B:24:1A:2B:03 2"}));
    // Column 0 holds a single space; the row's image is shown there.
    const std::vector<std::string> phone = {" ", "0", "bt0", "1001", "00:0B:24:1A:2B:01", "Phone", "100", "200"};
    for (int column = 0; column < 8; ++column) EXPECT_EQ(view.ListItemText(Page::kConnectionList, 0, column), phone[column]);
    EXPECT_TRUE(platform.Messages().empty());
}

TEST_F(ConnectionsPageTest, RepliesThatAreNotAWholeList)
{
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        std::vector<std::string> sent;
        std::vector<ScriptedPlatform::Raised> raised;
        std::vector<std::string> rows;
    };
    // A refused List shows message 223 and sends no Ver; a Ver that is silent, too old or too
    // short leaves image 4, past the four images in the list.
    const std::vector<Case> cases = {
        {"refused", {"-ERR\r\n"}, {"List\r\n"}, {ScriptedPlatform::Message(223)}, {}},
        {"only +OK", {"+OK\r\n", kVer}, {"List\r\n", "Ver\r\n"}, {}, {}},
        {"no line end at all", {"0|bt0|1001|A|P|1|2|232|0", kVer}, {"List\r\n", "Ver\r\n"}, {ScriptedPlatform::Message(224)}, {}},
        {"a last line without its line end",
         {kPhone + "1|bt0|1002|B|M|1|2|232|0", kVer},
         {"List\r\n", "Ver\r\n"},
         {ScriptedPlatform::Message(224)},
         {"0 00:0B:24:1A:2B:01 0"}},
        {"no +OK line after the rows", {kPhone, kVer}, {"List\r\n", "Ver\r\n"}, {}, {"0 00:0B:24:1A:2B:01 0"}},
        {"a silent Ver: no images", {kPhone + "+OK\r\n", ""}, {"List\r\n", "Ver\r\n"}, {}, {"0 00:0B:24:1A:2B:01 4"}},
        {"firmware 2.0.9: no images",
         {kPhone + "+OK\r\n", "+OK Ver 2.0.9\r\n"},
         {"List\r\n", "Ver\r\n"},
         {},
         {"0 00:0B:24:1A:2B:01 4"}},
        {"a short Ver: no images", {kPhone + "+OK\r\n", "+OK Ver 2\r\n"}, {"List\r\n", "Ver\r\n"}, {}, {"0 00:0B:24:1A:2B:01 4"}},
    };
    for (const Case& c : cases) {
        // Fills the list first, so each case also shows what it leaves or removes.
        AnswerRefresh(kScale);  // rows that each case must first delete
        page.LoadFromDevice();
        // Clears the preparatory refresh's commands, so only the case's own commands are compared.
        device->sent.clear();
        for (const std::string& answer : c.answers) Answer(answer);
        // ExpectDuring checks that exactly these messages are raised during the call.
        platform.ExpectDuring(c.name, c.raised, [&] { page.LoadFromDevice(); });
        EXPECT_EQ(device->sent, c.sent) << c.name;
        EXPECT_EQ(Rows(), c.rows) << c.name;
        EXPECT_TRUE(platform.PostedTo(main).empty()) << c.name;
    }
}

TEST_F(ConnectionsPageTest, TheTimerRefreshesEveryTwoSeconds)
{
    // The refresh period is 2000 on the virtual clock: nothing is sent at 1999, and the first
    // refresh runs at 2000.
    page.StartRefreshTimer();
    // Both refreshes are queued ahead; each tick uses the next one.
    AnswerRefresh(kPhone);
    AnswerRefresh(kPhone + kMeter);
    platform.Advance(1999);
    EXPECT_TRUE(device->sent.empty());
    platform.Advance(1);
    EXPECT_EQ(Rows().size(), 1u);
    platform.Advance(2000);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(device->sent, (std::vector<std::string>{"List\r\n", "Ver\r\n", "List\r\n", "Ver\r\n"}));
}

// A List with no answer shows message 222, stops the timer, and posts WM_CLOSE to the main window.
TEST_F(ConnectionsPageTest, ASilentListStopsTheTimerAndClosesTheProgram)
{
    page.StartRefreshTimer();
    Answer("");
    platform.ExpectDuring("a tick whose List goes unanswered", {ScriptedPlatform::Message(222)}, [&] { platform.Advance(2000); });
    EXPECT_FALSE(platform.TimerRunning(page, Page::kRefreshTimer));
    EXPECT_FALSE(page.m_bTimerRunning);
    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{ui::kWmClose}) << "WM_CLOSE, not WM_APP_TIMEOUT";
    EXPECT_EQ(device->sent, std::vector<std::string>{"List\r\n"});
    // Ten more seconds send nothing, so the timer really stopped.
    platform.Advance(10000);
    EXPECT_EQ(device->sent.size(), 1u);
}

TEST_F(ConnectionsPageTest, DisconnectIsEnabledByTheFirstClickAndStaysEnabled)
{
    AnswerRefresh(kPhone);
    page.LoadFromDevice();
    view.ClickListRow(Page::kConnectionList, 0);
    EXPECT_TRUE(view.IsEnabled(Page::kDisconnectButton));
    AnswerRefresh("");
    page.LoadFromDevice();
    EXPECT_TRUE(view.IsEnabled(Page::kDisconnectButton));
}

TEST_F(ConnectionsPageTest, DisconnectWithoutASelectedRowSendsNothing)
{
    AnswerRefresh(kPhone + kMeter);
    page.LoadFromDevice();
    // The click enables Disconnect but selects no row, so Disconnect has nothing to send.
    view.ClickListRow(Page::kConnectionList, -1);  // a click below the rows
    ASSERT_TRUE(view.IsEnabled(Page::kDisconnectButton));
    device->sent.clear();
    view.Click(Page::kDisconnectButton);
    EXPECT_TRUE(device->sent.empty());
}

TEST_F(ConnectionsPageTest, DisconnectDropsTheChosenConnectionAfterItMoved)
{
    AnswerRefresh(kPhone + kMeter + kScale);
    page.LoadFromDevice();
    // Selects the Meter's row, the second row.
    view.ClickListRow(Page::kConnectionList, 1);  // the Meter, idx 1

    // The Phone went away: the Meter is now the first row, and stays selected.
    AnswerRefresh(kMeter + kScale);
    // The selection follows the connection, not the row number: the Meter moves to row 0.
    page.LoadFromDevice();
    EXPECT_EQ(page.m_nSelectedRow, 0);
    EXPECT_EQ(view.ListSelected(Page::kConnectionList), 0);

    device->sent.clear();
    // Queues the disc reply and the refresh that follows it.
    Answer("+OK\r\n");
    AnswerRefresh(kScale);
    view.Click(Page::kDisconnectButton);
    // disc names the device's idx 1, not the row number 0.
    EXPECT_EQ(device->sent, (std::vector<std::string>{"disc 1\r\n", "List\r\n", "Ver\r\n"}));
    EXPECT_EQ(Rows(), std::vector<std::string>{"2 00:0B:24:1A:2B:03 2"});
    EXPECT_EQ(page.m_nSelectedRow, -1) << "the dropped connection's row is gone";
}

// Same idx but another address counts as another connection, so the selection is dropped.
TEST_F(ConnectionsPageTest, ASelectedRowWhoseConnectionWentIsNoLongerSelected)
{
    AnswerRefresh(kPhone + kMeter);
    page.LoadFromDevice();
    view.ClickListRow(Page::kConnectionList, 0);
    // Another connection took idx 0 at another address.
    AnswerRefresh("0|bt0|1001|00:0B:24:1A:2B:09|Other|1|2|232|-3\r\n" + kMeter);
    page.LoadFromDevice();
    EXPECT_EQ(page.m_nSelectedRow, -1);
    EXPECT_EQ(view.ListSelected(Page::kConnectionList), -1);
    device->sent.clear();
    view.Click(Page::kDisconnectButton);
    EXPECT_TRUE(device->sent.empty());
}

TEST_F(ConnectionsPageTest, DisconnectReplies)
{
    struct Case {
        const char* name;
        std::string reply;
        std::vector<ScriptedPlatform::Raised> raised;
        bool reloads;
        bool posts;
    };
    // Only an exact "+OK" line reloads the list; "+OK" followed by text, and "-ERR", both show
    // 226; silence shows 225 and posts WM_APP_TIMEOUT.
    const Case cases[] = {
        {"+OK", "+OK\r\n", {}, true, false},
        {"+OK with more text", "+OK dropped\r\n", {ScriptedPlatform::Message(226)}, false, false},
        {"refused", "-ERR\r\n", {ScriptedPlatform::Message(226)}, false, false},
        {"silence", "", {ScriptedPlatform::Message(225)}, false, true},
    };
    for (const Case& c : cases) {
        AnswerRefresh(kPhone);
        page.LoadFromDevice();
        view.ClickListRow(Page::kConnectionList, 0);
        device->sent.clear();
        // Cleared each round, so each case sees only its own posts.
        platform.posted.clear();
        Answer(c.reply);
        if (c.reloads) AnswerRefresh("");
        platform.ExpectDuring(c.name, c.raised, [&] { view.Click(Page::kDisconnectButton); });
        const std::vector<std::string> sent =
            c.reloads ? std::vector<std::string>{"disc 0\r\n", "List\r\n", "Ver\r\n"} : std::vector<std::string>{"disc 0\r\n"};
        EXPECT_EQ(device->sent, sent) << c.name;
        EXPECT_EQ(Rows().size(), c.reloads ? 0u : 1u) << c.name;
        EXPECT_EQ(platform.PostedTo(main), c.posts ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{}) << c.name;
    }
    // The third wait recorded is the first round's disc, after its List and Ver.
    EXPECT_EQ(CommandWaits().at(2), 3) << "disc waits 3 s";
}

// A platform whose message boxes let time pass while they are open, as the desktop's
// do: timer messages arrive inside them.
class TimePassingPlatform : public testing::DialogPlatform {
public:
    // Moves whileOpen out and clears it before running it, so a box opened inside the callback
    // does not run it again; then shows the usual box.
    int MessageBox(ui::Dialog* owner, int stringId, ui::MessageButtons buttons) override
    {
        if (whileOpen) {
            const std::function<void()> once = std::move(whileOpen);
            whileOpen = nullptr;
            once();
        }
        return DialogPlatform::MessageBox(owner, stringId, buttons);
    }
    std::function<void()> whileOpen;
};

class TickInsideAMessageBoxTest : public ::testing::Test {
protected:
    // Without the device fixture: the main window owns the scripted connection, and device keeps a
    // raw pointer to it.
    TickInsideAMessageBoxTest()
    {
        auto connection = std::make_unique<testing::ScriptedConnection>();
        // The pointer is taken before the move and stays valid for as long as main holds the
        // connection.
        device = connection.get();
        main.SetConnection(std::move(connection));
    }

    TimePassingPlatform platform;
    CMainDlg main{platform};
    testing::ScriptedConnection* device = nullptr;
};

TEST_F(TickInsideAMessageBoxTest, IsSkippedOnTheConnectionsPage)
{
    CConnectionsPage& page = main.m_tabCtrl.Connections();
    platform.CreateModeless(page, main, 0);
    page.StartRefreshTimer();
    device->reactions.push_back({testing::Bytes("-ERR\r\n")});
    // Three periods pass while message 223 is open.
    platform.whileOpen = [&] { platform.Advance(6000); };
    platform.ExpectDuring("a refused List with the box open for 6 s", {ScriptedPlatform::Message(223)},
                          [&] { platform.Advance(2000); });
    EXPECT_EQ(device->sent, std::vector<std::string>{"List\r\n"}) << "no tick ran inside the box";
    EXPECT_TRUE(platform.TimerRunning(page, CConnectionsPage::kRefreshTimer)) << "later ticks refresh again";
    device->reactions.push_back({testing::Bytes("+OK\r\n")});
    device->reactions.push_back({testing::Bytes(kVer)});
    // The next tick after the box closed refreshes normally.
    platform.Advance(2000);
    EXPECT_EQ(device->sent, (std::vector<std::string>{"List\r\n", "List\r\n", "Ver\r\n"}));
}

TEST_F(TickInsideAMessageBoxTest, IsSkippedOnTheNeighborhoodsPage)
{
    CNeighborhoodsPage& page = main.m_tabCtrl.Neighborhoods();
    platform.CreateModeless(page, main, 0);
    main.SetFirmwareVersion(0x202);
    page.StartRefreshTimer();
    device->reactions.push_back({testing::Bytes("-ERR\r\n")});
    // Two periods pass while message 202 is open.
    platform.whileOpen = [&] { platform.Advance(4000); };
    platform.ExpectDuring("a refused pinq with the box open for 4 s", {ScriptedPlatform::Message(202)},
                          [&] { page.LoadFromDevice(); });
    // Only the one pinq is sent; no tick inside the box sent another.
    EXPECT_EQ(device->sent, std::vector<std::string>{"pinq\r\n"});
}

}  // namespace
}  // namespace quarn

// The Bluetooth page against a scripted device: loading, refreshing and applying the
// settings, the reply cuts and mappings, the local radios list.
#include "dialog_fixture.h"

#include "session/messages.h"
#include "pages/bluetooth_page.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Page = CBluetoothPage;
using testing::DeviceDialogTest;

// The seven reads of a full load, in order: six settings, then Stat for the radios list. The
// failure cases index into this list.
const std::vector<std::string> kLoadCommands = {"BTName\r\n", "Maxdt\r\n", "Linkto\r\n", "Scan\r\n",
                                                "Secu\r\n",   "Pair\r\n",  "Stat\r\n"};

class BluetoothPageTest : public DeviceDialogTest {
protected:
    // page is bound before view because view is made from it, and the members are declared in that
    // order.
    BluetoothPageTest() : page(main.m_tabCtrl.Bluetooth()), view(Realise(page)) {}

    // Answers for the six setting reads.
    void AnswerSettings(const std::string& scan = "inquiry page", const std::string& secu = "high",
                        const std::string& pair = "on")
    {
        // Replies in kLoadCommands order for the first six reads; each test queues the Stat reply
        // separately. The name is cut from offset 4, MaxDT after "+OK Max ", and the link time-out
        // between its 17-character lead and 4-character unit.
        Answer({"+OK Quarn-Lab\r\n", "+OK Max 7\r\n", "+OK Link timeout 25 sec\r\n", "+OK " + scan + "\r\n",
                "+OK " + secu + "\r\n", "+OK " + pair + "\r\n"});
    }

    // Fills the edits that Apply checks and answers every write with "+OK".
    void FillForApply(const std::string& pin = "")
    {
        // A non-empty name, MaxDT and link time-out pass Apply's checks. With the default empty
        // PIN, the Pin write is left out, so six writes follow instead of seven.
        view.Type(Page::kNameEdit, "Lab");
        view.Type(Page::kMaxDtEdit, "5");
        view.Type(Page::kLinkTimeoutEdit, "12");
        view.Type(Page::kPinEdit, pin);
    }

    Page& page;
    ui::MemoryView& view;
};

TEST_F(BluetoothPageTest, CreationBuildsTheControlsWithoutTalking)
{
    // Six left-aligned columns whose titles, leading blanks included, must match exactly.
    const std::vector<std::pair<std::string, int>> columns = {{"idx", 30},     {"         BDAddr", 120}, {"     Tx", 70},
                                                              {"     Rx", 70}, {" Tx_Err", 60},          {" Rx_Err", 60}};
    ASSERT_EQ(view.ListColumnCount(Page::kLocalDevicesList), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(view.ListColumnTitle(Page::kLocalDevicesList, i), columns[i].first);
        EXPECT_EQ(view.ListColumnWidth(Page::kLocalDevicesList, i), columns[i].second);
        EXPECT_EQ(view.ListColumnAlign(Page::kLocalDevicesList, i), ui::Align::Left);
    }
    EXPECT_TRUE(view.ListFullRowSelect(Page::kLocalDevicesList));
    EXPECT_EQ(view.ListFont(Page::kLocalDevicesList), (std::pair<std::string, double>{"SYSTEM_FIXED_FONT", 9}));
    EXPECT_TRUE(view.ListGridLines(Page::kLocalDevicesList));
    EXPECT_EQ(view.ComboItems(Page::kSecurityCombo), (std::vector<std::string>{"low", "high"}));
    EXPECT_EQ(view.ComboCurSel(Page::kSecurityCombo), 0);
    // Before any load, the link time-out spin already has range 1 to 30 and its edit shows 30,
    // while MaxDT's spin has no buddy.
    EXPECT_EQ(view.SpinRange(Page::kLinkTimeoutSpin), std::make_pair(1, 30));
    EXPECT_EQ(view.SpinBuddy(Page::kLinkTimeoutSpin), Page::kLinkTimeoutEdit);
    EXPECT_EQ(view.GetText(Page::kLinkTimeoutEdit), "30");
    EXPECT_EQ(view.SpinBuddy(Page::kMaxDtSpin), 0) << "MaxDT gets its spin only from a complete load";
    EXPECT_EQ(view.LimitText(Page::kPinEdit), 18);
    // Creating the page and its controls sends nothing to the device.
    EXPECT_TRUE(device->sent.empty());
}

TEST_F(BluetoothPageTest, LoadReadsEverySettingAndTheRadios)
{
    AnswerSettings();
    // Stat answer: two radio rows and then "+OK"; each row fills the six columns in order.
    Answer("0|00:11:22:33:44:55|10|20|1|2\r\n1|00:11:22:33:44:56|3|4|0|0\r\n+OK\r\n");
    page.LoadFromDevice();

    EXPECT_EQ(device->sent, kLoadCommands);
    EXPECT_EQ(CommandWaits(), (std::vector<int>{10, -1, -1, -1, -1, -1, 10}));
    EXPECT_EQ(view.GetText(Page::kNameEdit), "Quarn-Lab");
    EXPECT_EQ(view.GetText(Page::kMaxDtEdit), "7");
    EXPECT_EQ(view.GetText(Page::kLinkTimeoutEdit), "25");
    EXPECT_EQ(view.GetCheck(Page::kDiscoverableCheck), 1);
    EXPECT_EQ(view.GetCheck(Page::kConnectableCheck), 1);
    EXPECT_EQ(view.GetCheck(Page::kPairableCheck), 1);
    // "high" selects combo index 1, and "inquiry page" sets both discoverable and connectable.
    EXPECT_EQ(view.ComboCurSel(Page::kSecurityCombo), 1);
    ASSERT_EQ(view.ListCount(Page::kLocalDevicesList), 2);
    EXPECT_EQ(page.m_nLocalDeviceCount, 2);
    const std::vector<std::string> second = {"1", "00:11:22:33:44:56", "3", "4", "0", "0"};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(view.ListItemText(Page::kLocalDevicesList, 1, column), second[static_cast<std::size_t>(column)]);
    }
    // A complete load makes the MaxDT edit the spin's buddy, with range 0 to 14.
    EXPECT_EQ(view.SpinBuddy(Page::kMaxDtSpin), Page::kMaxDtEdit);
    EXPECT_EQ(view.SpinRange(Page::kMaxDtSpin), std::make_pair(0, 14));
    EXPECT_EQ(view.GetText(Page::kMaxDtEdit), "7") << "making the spin its buddy keeps the device's value";
    // A clean load posts nothing.
    EXPECT_TRUE(platform.posted.empty());
}

TEST_F(BluetoothPageTest, ScanSecurityAndPairValuesMapExactly)
{
    // Scan: discoverable and connectable.
    const std::vector<std::pair<std::string, std::pair<int, int>>> scans = {
        {"inquiry ", {1, 0}}, {" page", {0, 1}},     {"inquiry page", {1, 1}}, {"noscan", {0, 0}},
        {"page", {-1, -1}},   {"inquiry", {-1, -1}}, {"Noscan", {-1, -1}}};
    // Each value is loaded twice from opposite starting checks, so a value matching no exact form
    // is seen to leave both checks unchanged. Only "inquiry ", " page", "inquiry page" and
    // "noscan" are recognised, and both blanks and case matter.
    for (const auto& [value, expected] : scans) {
        SCOPED_TRACE("scan \"" + value + "\"");
        for (const auto& before : {std::make_pair(1, 0), std::make_pair(0, 1)}) {
            page.m_bDiscoverable = before.first;
            page.m_bConnectable = before.second;
            AnswerSettings(value);
            // An empty Stat list lets the load finish.
            Answer("+OK\r\n");
            page.LoadFromDevice();
            EXPECT_EQ(view.GetCheck(Page::kDiscoverableCheck), expected.first < 0 ? before.first : expected.first);
            EXPECT_EQ(view.GetCheck(Page::kConnectableCheck), expected.second < 0 ? before.second : expected.second);
        }
    }
    // Only "low" maps to 0 and "high" to 1; a different case or a trailing blank keeps the
    // previous selection.
    const std::vector<std::pair<std::string, int>> levels = {{"low", 0}, {"high", 1}, {"High", -1}, {"low ", -1}};
    for (const auto& [value, expected] : levels) {
        SCOPED_TRACE("secu \"" + value + "\"");
        for (int before : {0, 1}) {
            page.m_nSecurity = before;
            AnswerSettings("noscan", value);
            Answer("+OK\r\n");
            page.LoadFromDevice();
            EXPECT_EQ(view.ComboCurSel(Page::kSecurityCombo), expected < 0 ? before : expected);
        }
    }
    // Only "on" and "off" set the pairable check; anything else, including an empty value, keeps
    // it as it was.
    const std::vector<std::pair<std::string, int>> pairs = {{"on", 1}, {"off", 0}, {"ON", -1}, {"", -1}};
    for (const auto& [value, expected] : pairs) {
        SCOPED_TRACE("pair \"" + value + "\"");
        for (int before : {0, 1}) {
            page.m_bPairable = before;
            AnswerSettings("noscan", "low", value);
            Answer("+OK\r\n");
            page.LoadFromDevice();
            EXPECT_EQ(view.GetCheck(Page::kPairableCheck), expected < 0 ? before : expected);
        }
    }
}

TEST_F(BluetoothPageTest, ValueCutsTakeTheirPositions)
{
    // The name is taken from offset 4, so the second blank of "+OK  two blanks" is kept. The link
    // time-out loses its last four characters whatever the unit, so "9 min" gives "9".
    Answer({"+OK  two blanks\r\n", "+OK Max 14\r\n", "+OK Link timeout 9 min\r\n", "+OK noscan\r\n", "+OK low\r\n", "+OK off\r\n",
            "+OK\r\n"});
    page.LoadFromDevice();
    EXPECT_EQ(page.m_strName, " two blanks");
    EXPECT_EQ(page.m_strMaxDT, "14");
    EXPECT_EQ(page.m_strLinkTimeout, "9") << "the last four characters are the unit";

    // A link time-out reply too short for its lead and unit gives an empty value.
    Answer({"+OK\r\n", "+OK Max \r\n", "+OK Link timeout sec\r\n", "+OK noscan\r\n", "+OK low\r\n", "+OK off\r\n", "+OK\r\n"});
    // Every value comes out empty here. "+OK\r\n" has nothing after offset 4, "+OK Max " has
    // nothing after its lead, and "+OK Link timeout sec" is 20 characters, so the span from 17 to
    // 4 before the end is empty.
    page.LoadFromDevice();
    EXPECT_EQ(page.m_strName, "");
    EXPECT_EQ(page.m_strMaxDT, "");
    EXPECT_EQ(page.m_strLinkTimeout, "");
}

TEST_F(BluetoothPageTest, AReadThatFailsStopsTheLoad)
{
    struct Case {
        std::size_t failing;  // index in kLoadCommands
        std::string reply;
        int message;
        bool timeout;
    };
    // Command i gives message 144 + 2i when its reply is empty and 145 + 2i when the reply is
    // wrong; only the empty case also posts WM_APP_TIMEOUT to the main window. Wrong replies
    // include "+O Max 7", "OK" and a "+OK" without a line end.
    const Case cases[] = {
        {0, "", 144, true}, {0, "-ERR\r\n", 145, false},      {1, "", 146, true}, {1, "+O Max 7\r\n", 147, false},
        {2, "", 148, true}, {2, "-ERR x\r\n", 149, false},    {3, "", 150, true}, {3, "OK\r\n", 151, false},
        {4, "", 152, true}, {4, "-ERR\r\n", 153, false},      {5, "", 154, true}, {5, "+OK", 155, false},
        {6, "", 156, true}, {6, "-ERR busy\r\n", 157, false},
    };
    const std::vector<std::string> goodReplies = {"+OK A\r\n",      "+OK Max 3\r\n", "+OK Link timeout 25 sec\r\n",
                                                  "+OK noscan\r\n", "+OK low\r\n",   "+OK on\r\n"};
    for (const Case& c : cases) {
        SCOPED_TRACE("command " + kLoadCommands[c.failing] + " reply \"" + c.reply + "\"");
        device->sent.clear();
        platform.posted.clear();
        // The spin's buddy is reset before each case, so a partial load can be seen not to set it.
        view.SpinSetBuddy(Page::kMaxDtSpin, 0);
        // Good replies go in for the reads before the failing one, then the failing reply; the
        // sent check shows that no later command went out.
        for (std::size_t i = 0; i < c.failing; ++i) Answer(goodReplies[i]);
        Answer(c.reply);
        platform.ExpectMessage(c.message);
        page.LoadFromDevice();
        platform.VerifyAllMet();
        EXPECT_EQ(device->sent, std::vector<std::string>(kLoadCommands.begin(), kLoadCommands.begin() + c.failing + 1));
        EXPECT_EQ(platform.PostedTo(main), c.timeout ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
        EXPECT_EQ(view.SpinBuddy(Page::kMaxDtSpin), 0) << "the spin range is set only by a complete load";
    }
}

TEST_F(BluetoothPageTest, StatLinesAreWalkedToTheirEnd)
{
    struct Case {
        std::string reply;
        std::vector<std::vector<std::string>> rows;
        bool imperfect;  // message 158
    };
    // A Stat reply that ends without CR LF, whether on its only line or after complete ones,
    // raises message 158 and keeps only the complete rows. Lines ending in CR LF load even with no
    // "+OK" after them. Rows split by the rest-to-last rule, so "7|X" fills the first and last of
    // the six columns.
    const Case cases[] = {
        {"+OK\r\n", {}, false},
        {"0|00:11:22:33:44:55|1|2|3|4", {}, true},
        {"0|A|1|2|3|4\r\n1|B|5|6|7|8", {{"0", "A", "1", "2", "3", "4"}}, true},
        {"0|A|1|2|3|4\r\n", {{"0", "A", "1", "2", "3", "4"}}, false},
        {"7|X\r\n+OK\r\n", {{"7", "", "", "", "", "X"}}, false},
        {"0|A|1|2|3|4|5\r\n+OK\r\n+OK\r\n", {{"0", "A", "1", "2", "3", "4|5"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A row inserted before each load must be gone afterwards, which shows the load clears the
        // list before filling it.
        view.ListInsertItem(Page::kLocalDevicesList, 0, "stale");
        AnswerSettings();
        Answer(c.reply);
        if (c.imperfect) platform.ExpectMessage(158);
        page.LoadFromDevice();
        platform.VerifyAllMet();
        ASSERT_EQ(view.ListCount(Page::kLocalDevicesList), static_cast<int>(c.rows.size()));
        EXPECT_EQ(page.m_nLocalDeviceCount, static_cast<int>(c.rows.size()));
        for (std::size_t row = 0; row < c.rows.size(); ++row) {
            for (int column = 0; column < 6; ++column) {
                EXPECT_EQ(view.ListItemText(Page::kLocalDevicesList, static_cast<int>(row), column),
                          c.rows[row][static_cast<std::size_t>(column)]);
            }
        }
    }
}

TEST_F(BluetoothPageTest, RefreshLeavesTheLinkTimeoutTheRadiosAndTheSpinAlone)
{
    view.ListInsertItem(Page::kLocalDevicesList, 0, "radio");
    // Five answers cover a refresh: there is no link time-out read and no Stat.
    Answer({"+OK Quarn-Lab\r\n", "+OK Max 7\r\n", "+OK inquiry \r\n", "+OK high\r\n", "+OK off\r\n"});
    view.Click(Page::kRefreshButton);

    EXPECT_EQ(device->sent, (std::vector<std::string>{"BTName\r\n", "Maxdt\r\n", "Scan\r\n", "Secu\r\n", "Pair\r\n"}));
    EXPECT_EQ(view.GetText(Page::kNameEdit), "Quarn-Lab");
    EXPECT_EQ(view.GetText(Page::kMaxDtEdit), "7");
    EXPECT_EQ(view.GetCheck(Page::kDiscoverableCheck), 1);
    EXPECT_EQ(view.GetCheck(Page::kConnectableCheck), 0);
    EXPECT_EQ(view.ComboCurSel(Page::kSecurityCombo), 1);
    // Before any load, Refresh leaves the link time-out at its creation value of 30, the inserted
    // radio row in place, and MaxDT's spin without a buddy.
    EXPECT_EQ(view.GetText(Page::kLinkTimeoutEdit), "30");
    EXPECT_EQ(view.ListCount(Page::kLocalDevicesList), 1);
    EXPECT_EQ(view.SpinBuddy(Page::kMaxDtSpin), 0);

    // With a value loaded from the device, Refresh keeps it even though the device differs.
    AnswerSettings();
    Answer("+OK\r\n");
    page.LoadFromDevice();
    device->sent.clear();
    // Only the five refreshed reads are answered; the link time-out keeps the 25 that the load
    // set.
    Answer({"+OK Quarn-Lab\r\n", "+OK Max 7\r\n", "+OK noscan\r\n", "+OK high\r\n", "+OK off\r\n"});
    view.Click(Page::kRefreshButton);
    EXPECT_EQ(device->sent.size(), 5u);
    EXPECT_EQ(view.GetText(Page::kLinkTimeoutEdit), "25");
}

TEST_F(BluetoothPageTest, ApplyChecksTheFieldsInOrder)
{
    struct Case {
        std::string name, maxDt, linkTimeout;
        int message;
    };
    // Apply stops at the first failing check and sends nothing. All three fields empty gives 123;
    // otherwise an empty MaxDT gives 124, then an empty name 125, then an empty link time-out 126.
    const Case cases[] = {
        {"", "", "", 123},    {"Lab", "", "", 124}, {"", "", "20", 124},   {"Lab", "", "20", 124},
        {"", "5", "20", 125}, {"", "5", "", 125},   {"Lab", "5", "", 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.maxDt + "/" + c.linkTimeout);
        view.Type(Page::kNameEdit, c.name);
        view.Type(Page::kMaxDtEdit, c.maxDt);
        view.Type(Page::kLinkTimeoutEdit, c.linkTimeout);
        platform.ExpectMessage(c.message);
        view.Click(Page::kApplyButton);
        platform.VerifyAllMet();
    }
    EXPECT_TRUE(device->sent.empty());
}

TEST_F(BluetoothPageTest, ApplyWritesEverySettingAndClearsThePin)
{
    FillForApply("1234");
    // With index 1 selected and pairable and discoverable clicked, the writes below carry "Secu
    // high", "Pair on" and "Scan Inquiry".
    view.SelectCombo(Page::kSecurityCombo, 1);
    view.Click(Page::kPairableCheck);
    view.Click(Page::kDiscoverableCheck);
    Answer({"+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n"});
    view.Click(Page::kApplyButton);

    // Writes go out in this fixed order, with Pin only for a non-empty PIN. A complete success
    // sets NameApplied and empties the PIN edit, while the name stays.
    EXPECT_EQ(device->sent, (std::vector<std::string>{"BTName Lab\r\n", "Maxdt 5\r\n", "Linkto 12\r\n", "Secu high\r\n",
                                                      "Pin 1234\r\n", "Pair on\r\n", "Scan Inquiry\r\n"}));
    EXPECT_EQ(CommandWaits(), (std::vector<int>{10, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(page.NameApplied);
    EXPECT_EQ(view.GetText(Page::kPinEdit), "");
    EXPECT_EQ(view.GetText(Page::kNameEdit), "Lab");

    // An empty PIN sends no "Pin" command.
    device->sent.clear();
    // Six answers now, because the previous success emptied the PIN edit.
    Answer({"+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n"});
    view.Click(Page::kApplyButton);
    EXPECT_EQ(device->sent, (std::vector<std::string>{"BTName Lab\r\n", "Maxdt 5\r\n", "Linkto 12\r\n", "Secu high\r\n",
                                                      "Pair on\r\n", "Scan Inquiry\r\n"}));
}

TEST_F(BluetoothPageTest, ScanCommandAndItsFailureFollowTheSwitches)
{
    struct Case {
        int discoverable, connectable;
        std::string command;
        int failure;
    };
    // The two checks pick one of four Scan commands, and a refused Scan raises its own message for
    // each combination, 140 to 143.
    const Case cases[] = {
        {1, 1, "Scan Inquiry page\r\n", 140},
        {1, 0, "Scan Inquiry\r\n", 141},
        {0, 1, "Scan Page\r\n", 142},
        {0, 0, "Scan noscan\r\n", 143},
    };
    // With an empty PIN, Scan is the sixth write, so the sixth answer, -ERR, refuses it.
    FillForApply();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        view.SetCheck(Page::kDiscoverableCheck, c.discoverable);
        view.SetCheck(Page::kConnectableCheck, c.connectable);
        device->sent.clear();
        Answer({"+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK\r\n", "-ERR\r\n"});
        platform.ExpectMessage(c.failure);
        view.Click(Page::kApplyButton);
        platform.VerifyAllMet();
        ASSERT_EQ(device->sent.size(), 6u);
        EXPECT_EQ(device->sent.back(), c.command);
        // A refused write, even the last one, leaves NameApplied false.
        EXPECT_FALSE(page.NameApplied);
    }
}

TEST_F(BluetoothPageTest, AWriteRefusedOnTheWayStopsApply)
{
    struct Case {
        std::size_t failing;  // index of the write
        std::string reply;
        int message;
        bool timeout;
    };
    // Write i gives 127 + 2i on an empty reply and 128 + 2i on a refused one; write 2, for
    // example, gives 131 and 132. Replies that only start with "+OK" ("+OK\r\n\r\n", "+OK extra",
    // "+OK.") or lack a line end count as refusals too.
    const Case cases[] = {
        {0, "", 127, true},
        {0, "-ERR\r\n", 128, false},
        {1, "", 129, true},
        {1, "+OK\r\n\r\n", 130, false},
        {2, "+OK extra\r\n", 132, false},
        {2, "", 131, true},
        {3, "", 133, true},
        {3, "+OK ", 134, false},
        {4, "", 135, true},
        {4, "-ERR\r\n", 136, false},
        {5, "", 137, true},
        {5, "+OK.\r\n", 138, false},
        {6, "", 139, true},
    };
    // A PIN of "0000" keeps the Pin write, making seven writes with Scan at index 6.
    FillForApply("0000");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.failing) + " \"" + c.reply + "\"");
        device->sent.clear();
        // Posts are cleared for each case because only an empty reply may add WM_APP_TIMEOUT.
        platform.posted.clear();
        for (std::size_t i = 0; i < c.failing; ++i) Answer("+OK\r\n");
        Answer(c.reply);
        platform.ExpectMessage(c.message);
        view.Click(Page::kApplyButton);
        platform.VerifyAllMet();
        EXPECT_EQ(device->sent.size(), c.failing + 1) << "nothing is sent after the failing write";
        EXPECT_EQ(platform.PostedTo(main), c.timeout ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
        EXPECT_FALSE(page.NameApplied);
        EXPECT_EQ(view.GetText(Page::kPinEdit), "0000") << "the PIN stays until a complete success";
    }
}

TEST_F(BluetoothPageTest, WithoutASelectedLevelTheLastSentOneIsSentAgain)
{
    FillForApply();
    // With no combo selection, the level sent last time is sent again; before any level has gone
    // out, the command is "Secu " with an empty level.
    view.ComboSetCurSel(Page::kSecurityCombo, -1);
    // Secu is the fourth write, so -ERR refuses it with message 134 before Pin, Pair or Scan go
    // out.
    Answer({"+OK\r\n", "+OK\r\n", "+OK\r\n", "-ERR\r\n"});
    platform.ExpectMessage(134);
    view.Click(Page::kApplyButton);
    EXPECT_EQ(device->sent.back(), "Secu \r\n") << "nothing was sent before";

    view.SelectCombo(Page::kSecurityCombo, 1);
    Answer({"+OK\r\n", "+OK\r\n", "+OK\r\n", "-ERR\r\n"});
    platform.ExpectMessage(134);
    view.Click(Page::kApplyButton);
    EXPECT_EQ(device->sent.back(), "Secu high\r\n");

    // Once "high" has gone out, a cleared selection sends "high" again rather than an empty level.
    view.ComboSetCurSel(Page::kSecurityCombo, -1);
    Answer({"+OK\r\n", "+OK\r\n", "+OK\r\n", "-ERR\r\n"});
    platform.ExpectMessage(134);
    view.Click(Page::kApplyButton);
    EXPECT_EQ(device->sent.back(), "Secu high\r\n");
}

TEST_F(BluetoothPageTest, ANewConnectionForgetsNamePinAndMaxDtButNotNameApplied)
{
    page.m_strName = "Lab";
    page.m_strPinCode = "1234";
    page.m_strMaxDT = "5";
    page.m_strLinkTimeout = "12";
    page.NameApplied = true;
    // ForgetBluetoothTexts empties the name, PIN and MaxDT but keeps the link time-out and
    // NameApplied.
    main.ForgetBluetoothTexts();
    EXPECT_EQ(page.m_strName, "");
    EXPECT_EQ(page.m_strPinCode, "");
    EXPECT_EQ(page.m_strMaxDT, "");
    EXPECT_EQ(page.m_strLinkTimeout, "12");
    EXPECT_TRUE(page.NameApplied);
}

}  // namespace
}  // namespace quarn

// The Server Mode dialog with Add Device and Modify Device against a scripted device:
// the opening's reads and where they stop, Apply, and the changes of the binding table.
#include "mode_dialog_fixture.h"

#include "modes/add_device_dlg.h"
#include "modes/modify_device_dlg.h"
#include "modes/server_mode_dlg.h"
#include "session/messages.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Dlg = CServerModeDlg;
using Add = CAddDeviceDlg;
using Modify = CModifyDeviceDlg;
using Table = std::vector<std::vector<std::string>>;
using testing::ScriptedPlatform;

// Drives CServerModeDlg and its Add Device and Modify Device children against a scripted device
// through ModeDialogTest. Each test queues replies with Answer in the order the dialog will send
// its commands, then opens the dialog with Show and names the messages expected on the way. Inside
// the view callback it usually calls Forget, so that later checks on device->sent, CommandWaits
// and Posted cover only what a click caused. Child dialogs are scripted with ExpectModal or
// ExpectDuring, and messages are checked with ExpectMessage and VerifyAllMet. kTwoBindings is the
// Bind reply most openings use: one address row and one name row, closed by +OK.
const std::string kTwoBindings = "0||00:0B:24:12:34:56|1001\r\n1|Phone||1002\r\n+OK\r\n";

class ServerModeTest : public testing::ModeDialogTest {
protected:
    // Every test starts with all five commands listed. A test can narrow the list before it opens
    // the dialog, and the reconnection test sets it again after each swap.
    ServerModeTest() { CommandList("+OK PORT PRSV KATO BIND RELE"); }

    // The four replies of a complete opening.
    void AnswerOpening(const std::string& bind = kTwoBindings)
    {
        // The order must match what the opening sends: Port, prsv, kato, Bind.
        Answer({"+OK PORT 1000\r\n", "+OK PRSV on\r\n", "+OK KATO 600 10 3\r\n", bind});
    }

    // Opens the dialog on kTwoBindings, forgets the opening's traffic, then acts.
    void Open(const std::function<void(ui::MemoryView&)>& act)
    {
        AnswerOpening();
        Show(dialog, {}, [&](ui::MemoryView& view) {
            // Forget runs after the opening's four commands, so act starts with an empty sent
            // list.
            Forget();
            act(view);
        });
    }

    // What a person does in Add Device: choose the kind, type, press ADD.
    static ScriptedPlatform::ModalAct AddByName(std::string name, std::string port)
    {
        return [name, port](ui::Dialog&, ui::MemoryView& view) {
            // The radio is clicked first because both edits start disabled.
            view.Click(Add::kNameRadio);
            view.Type(Add::kNameEdit, name);
            view.Type(Add::kPortEdit, port);
            view.Click(ui::kIdOk);
        };
    }
    static ScriptedPlatform::ModalAct AddByAddress(std::string typed, std::string port)
    {
        return [typed, port](ui::Dialog&, ui::MemoryView& view) {
            view.Click(Add::kAddressRadio);
            view.Type(Add::kAddressEdit, typed);
            view.Type(Add::kPortEdit, port);
            view.Click(ui::kIdOk);
        };
    }

    Dlg dialog{platform, main};
};

TEST_F(ServerModeTest, OpeningReadsTheSettingsAndTheTable)
{
    AnswerOpening();
    Show(dialog, {}, [](ui::MemoryView& view) {
        const std::vector<std::pair<std::string, int>> columns = {
            {"  Index", 0}, {"          BDADDR/Name", 195}, {"       Port ", 107}};
        ASSERT_EQ(view.ListColumnCount(Dlg::kDeviceList), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view.ListColumnTitle(Dlg::kDeviceList, i), columns[static_cast<std::size_t>(i)].first);
            EXPECT_EQ(view.ListColumnWidth(Dlg::kDeviceList, i), columns[static_cast<std::size_t>(i)].second);
            EXPECT_EQ(view.ListColumnAlign(Dlg::kDeviceList, i), ui::Align::Left);
        }
        EXPECT_TRUE(view.ListFullRowSelect(Dlg::kDeviceList));
        EXPECT_TRUE(view.ListGridLines(Dlg::kDeviceList));
        EXPECT_EQ(view.GetText(Dlg::kDefaultPortEdit), "1000");
        // The default port edit takes at most 4 characters, the same limit as Add Device's port
        // edit.
        EXPECT_EQ(view.LimitText(Dlg::kDefaultPortEdit), 4);
        EXPECT_EQ(view.GetCheck(Dlg::kKeepSocketCheck), 1);
        EXPECT_EQ(view.GetText(Dlg::kKeepAliveEdit), "600");
        // Both separator orders are read: the address comes after the double bar and the name
        // comes before it.
        EXPECT_EQ(Rows(view, Dlg::kDeviceList), (Table{{"0", "00:0B:24:12:34:56", "1001"}, {"1", "Phone", "1002"}}));
    });
    EXPECT_EQ(device->sent, (std::vector<std::string>{"Port\r\n", "prsv\r\n", "kato\r\n", "Bind\r\n"}));
    // The Port read is recorded with a different wait from the three reads that follow it.
    EXPECT_EQ(CommandWaits(), (std::vector<int>{-1, 1, 1, 1}));
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ServerModeTest, WithoutPrsvAndKatoTheirControlsAreDisabledAndApplySendsOnlyThePort)
{
    // Without PRSV and KATO in the list the opening sends only Port and Bind, which is why only
    // two replies are queued.
    CommandList("+OK PORT BIND RELE");
    Answer({"+OK PORT 1000\r\n", "+OK\r\n"});
    Show(dialog, {}, [&](ui::MemoryView& view) {
        EXPECT_FALSE(view.IsEnabled(Dlg::kKeepSocketCheck));
        EXPECT_FALSE(view.IsEnabled(Dlg::kKeepAliveEdit));
        // A Bind reply of only +OK fills no rows and raises no message.
        EXPECT_EQ(view.ListCount(Dlg::kDeviceList), 0) << "\"+OK\" alone: an empty table and no message";
        Forget();
        Answer("+OK\r\n");
        view.Click(Dlg::kApplyButton);
        // Apply writes only the port. The disabled settings are never sent.
        EXPECT_EQ(device->sent, (std::vector<std::string>{"Port 1000\r\n"}));
    });
}

TEST_F(ServerModeTest, OpeningStopsOrGoesOnAsEachReadSays)
{
    struct Case {
        std::vector<std::string> replies;  // Port, prsv, kato, Bind as far as sent
        std::vector<int> messages;
        bool posts;
        std::string keepAlive;
    };
    // An empty Port reply, or any failure of prsv, stops the opening and posts; a refused Port
    // stops it without posting. A failed kato read shows message 213, leaves 600 in the edit and
    // goes on to Bind without posting. A failed or cut Bind still shows the dialog, with the kato
    // value read.
    const Case cases[] = {
        {{""}, {211}, true, "kept"},
        {{"-ERR\r\n"}, {212}, false, "kept"},
        {{"+OK 1000\r\n", ""}, {211}, true, "kept"},
        {{"+OK 1000\r\n", "-ERR\r\n"}, {211}, true, "kept"},  // a refusal reported as a time-out
        {{"+OK 1000\r\n", "+OK off\r\n", "", "+OK\r\n"}, {213}, false, "600"},
        {{"+OK 1000\r\n", "+OK off\r\n", "-ERR\r\n", "+OK\r\n"}, {213}, false, "600"},
        {{"+OK 1000\r\n", "+OK off\r\n", "+OK KATO 75 10 3\r\n", ""}, {214}, true, "75"},
        {{"+OK 1000\r\n", "+OK off\r\n", "+OK KATO 75 10 3\r\n", "-ERR busy\r\n"}, {215}, false, "75"},
        {{"+OK 1000\r\n", "+OK off\r\n", "+OK KATO 75 10 3\r\n", "0|Phone||1002\r\n1|Tab||10"}, {216}, false, "75"},
    };
    const std::vector<std::string> commands = {"Port\r\n", "prsv\r\n", "kato\r\n", "Bind\r\n"};
    for (const Case& c : cases) {
        SCOPED_TRACE("replies \"" + c.replies.back() + "\" as reply " + std::to_string(c.replies.size()));
        Dlg fresh{platform, main};
        // Preset so that each case can tell whether the opening reached the keep-alive field:
        // "kept" means it did not.
        fresh.m_strKeepAlive = "kept";
        Forget();
        Answer(std::initializer_list<std::string>{});
        for (const std::string& reply : c.replies) Answer(reply);
        Show(fresh, c.messages, [&](ui::MemoryView& view) { EXPECT_EQ(view.GetText(Dlg::kKeepAliveEdit), c.keepAlive); });
        // The device receives exactly as many commands as the case gives replies, which shows
        // where the opening stopped.
        EXPECT_EQ(device->sent, std::vector<std::string>(commands.begin(), commands.begin() + c.replies.size()));
        EXPECT_EQ(Posted(), c.posts ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
    }
}

TEST_F(ServerModeTest, ShortRepliesGiveWhatTheyHold)
{
    // The keep-alive stops at the line end, so Apply sends one command line.
    Answer({"+OK\r\n", "+OK\r\n", "+OK KATO 600\r\n", "+OK\r\n"});
    Show(dialog, {}, [&](ui::MemoryView& view) {
        // The port cut falls back to the reply's own text, so "+OK\r\n" shows as +OK.
        EXPECT_EQ(view.GetText(Dlg::kDefaultPortEdit), "+OK");
        EXPECT_EQ(view.GetText(Dlg::kKeepAliveEdit), "600");
        view.Type(Dlg::kDefaultPortEdit, "1000");
        Forget();
        Answer({"+OK\r\n", "+OK\r\n", "+OK\r\n"});
        view.Click(Dlg::kApplyButton);
        // kato carries the 600 cut from the short reply, followed by the fixed "10 3" that
        // KatoCommand appends.
        EXPECT_EQ(device->sent, (std::vector<std::string>{"Port 1000\r\n", "prsv on\r\n", "kato 600 10 3\r\n"}));
    });
}

TEST_F(ServerModeTest, ABindLineWithoutItsSeparatorsIsReportedOnceAndTheRestIsRead)
{
    Answer({"+OK PORT 1000\r\n", "+OK PRSV on\r\n", "+OK KATO 600\r\n"});
    // There are two broken lines, yet Show expects message 216 only once, and the rows on both
    // sides of them are still listed.
    Answer("0|Phone||1002\r\nbroken\r\nalso broken\r\n3||00:0B:24:12:34:56|1004\r\n+OK\r\n");
    Show(dialog, {216}, [](ui::MemoryView& view) {
        EXPECT_EQ(Rows(view, Dlg::kDeviceList), (Table{{"0", "Phone", "1002"}, {"3", "00:0B:24:12:34:56", "1004"}}));
    });
}

TEST_F(ServerModeTest, ApplyWritesTheSettingsAndReportsEachFailure)
{
    struct Case {
        std::string port, keepAlive;
        bool keepSocket;
        std::vector<std::string> replies;
        std::vector<std::string> sent;
        std::vector<int> messages;
        bool posts;
    };
    // A silent or refused Port stops Apply with 219 and a post. A failed prsv gives 220 and a
    // failed kato gives 221, and Apply goes on in both cases. An empty or blank port gives 105
    // before anything is sent, and an empty keep-alive skips kato with 221.
    const Case cases[] = {
        {"2000",
         "300",
         true,
         {"+OK\r\n", "+OK\r\n", "+OK\r\n"},
         {"Port 2000\r\n", "prsv on\r\n", "kato 300 10 3\r\n"},
         {},
         false},
        {"2000",
         "300",
         false,
         {"+OK\r\n", "+OK\r\n", "+OK\r\n"},
         {"Port 2000\r\n", "prsv off\r\n", "kato 300 10 3\r\n"},
         {},
         false},
        {"2000", "300", true, {""}, {"Port 2000\r\n"}, {219}, true},
        {"2000", "300", true, {"-ERR\r\n"}, {"Port 2000\r\n"}, {219}, true},
        {"2000",
         "300",
         true,
         {"+OK\r\n", "-ERR\r\n", "+OK\r\n"},
         {"Port 2000\r\n", "prsv on\r\n", "kato 300 10 3\r\n"},
         {220},
         false},
        {"2000",
         "300",
         true,
         {"+OK\r\n", "", "-ERR\r\n"},
         {"Port 2000\r\n", "prsv on\r\n", "kato 300 10 3\r\n"},
         {220, 221},
         false},
        // An empty port would be the query: nothing is sent.
        {"", "300", true, {}, {}, {105}, false},
        {"  ", "300", true, {}, {}, {105}, false},
        // An empty keep-alive would shift the device's values: kato is not sent.
        {"2000", "", true, {"+OK\r\n", "+OK\r\n"}, {"Port 2000\r\n", "prsv on\r\n"}, {221}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("port \"" + c.port + "\" keep-alive \"" + c.keepAlive + "\"");
        Open([&](ui::MemoryView& view) {
            view.Type(Dlg::kDefaultPortEdit, c.port);
            view.Type(Dlg::kKeepAliveEdit, c.keepAlive);
            // Clicking toggles the check, so the test clicks only when its state differs from the
            // case.
            if (view.GetCheck(Dlg::kKeepSocketCheck) != (c.keepSocket ? 1 : 0)) view.Click(Dlg::kKeepSocketCheck);
            // These replies are queued inside the callback, after the opening has used its four.
            for (const std::string& reply : c.replies) Answer(reply);
            for (int message : c.messages) platform.ExpectMessage(message);
            view.Click(Dlg::kApplyButton);
            // The expected messages must all have appeared during this Apply click.
            platform.VerifyAllMet();
            EXPECT_EQ(device->sent, c.sent);
            EXPECT_EQ(Posted(), c.posts ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
            EXPECT_TRUE(view.IsWindowVisible()) << "the dialog stays open";
        });
    }
}

TEST_F(ServerModeTest, ApplyRefusesAControlByteInAnArgument)
{
    Open([&](ui::MemoryView& view) {
        // SetText puts a line end into the port edit. Apply then shows 219 and sends nothing, not
        // even the port.
        view.SetText(Dlg::kDefaultPortEdit, "10\r\n");
        platform.ExpectMessage(219);
        view.Click(Dlg::kApplyButton);
        EXPECT_TRUE(device->sent.empty());
    });
}

TEST_F(ServerModeTest, AddDeviceChecksItsFieldsInOrder)
{
    struct Case {
        std::string description;
        ScriptedPlatform::ModalAct act;
        int message;
    };
    // An empty or blank name gives 110 and a missing port 105. A name, address or port already in
    // the table gives 111, 106 or 107. An incomplete address gives 104 and a line break in the
    // name 109. With no radio chosen, OK is checked as an empty address.
    const Case cases[] = {
        {"name empty", AddByName("", "2000"), 110},
        {"name of blanks", AddByName("   ", "2000"), 110},
        {"name without port", AddByName("Tab", ""), 105},
        {"name in use", AddByName("Phone", "2000"), 111},
        {"name's port in use", AddByName("Tab", "1002"), 107},
        {"address incomplete", AddByAddress("000B2412", "2000"), 104},
        {"address without port", AddByAddress("112233445566", ""), 105},
        {"address in use", AddByAddress("000B24123456", "2000"), 106},
        {"address's port in use", AddByAddress("112233445566", "1001"), 107},
        {"name with a line break", AddByName("Ta\r\nb", "2000"), 109},
        {"no radio chosen: an address, empty", [](ui::Dialog&, ui::MemoryView& view) { view.Click(ui::kIdOk); }, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Open([&](ui::MemoryView& view) {
            platform.ExpectDuring(c.description,
                                  {ScriptedPlatform::Modal(Add::kTemplate,
                                                           [&](ui::Dialog& add, ui::MemoryView& addView) {
                                                               // Expectations are registered inside the Add
                                                               // dialog's callback, so VerifyAllMet checks that
                                                               // this OK raised the message. Escape then closes the
                                                               // dialog without binding.
                                                               platform.ExpectMessage(c.message);
                                                               c.act(add, addView);
                                                               platform.VerifyAllMet();
                                                               EXPECT_FALSE(add.Ended()) << "the dialog stays open";
                                                               addView.PressEscape();
                                                           })},
                                  [&] { view.Click(Dlg::kAddButton); });
            EXPECT_TRUE(device->sent.empty());
            // The table still holds only kTwoBindings' two rows.
            EXPECT_EQ(view.ListCount(Dlg::kDeviceList), 2);
        });
    }
}

TEST_F(ServerModeTest, AddDeviceStartsWithBothEditsDisabledAndTheEmptyMask)
{
    Open([&](ui::MemoryView& view) {
        // Neither radio is selected at first, so both edits stay disabled until one radio is
        // clicked. Each click enables only its own edit.
        platform.ExpectModal(Add::kTemplate, [](ui::Dialog&, ui::MemoryView& add) {
            EXPECT_FALSE(add.IsEnabled(Add::kAddressEdit));
            EXPECT_FALSE(add.IsEnabled(Add::kNameEdit));
            EXPECT_EQ(add.GetText(Add::kAddressEdit), "__:__:__:__:__:__");
            EXPECT_EQ(add.LimitText(Add::kPortEdit), 4);
            add.Click(Add::kNameRadio);
            EXPECT_TRUE(add.IsEnabled(Add::kNameEdit));
            EXPECT_FALSE(add.IsEnabled(Add::kAddressEdit));
            add.Click(Add::kAddressRadio);
            EXPECT_FALSE(add.IsEnabled(Add::kNameEdit));
            EXPECT_TRUE(add.IsEnabled(Add::kAddressEdit));
            add.PressEscape();
        });
        view.Click(Dlg::kAddButton);
        EXPECT_EQ(view.ListCount(Dlg::kDeviceList), 2);
    });
}

TEST_F(ServerModeTest, AddDeviceBindsAndAppendsTheRow)
{
    Open([&](ui::MemoryView& view) {
        Answer("+OK\r\n");
        // Each Add click needs its modal script queued, and a reply for its Bind queued before it.
        platform.ExpectModal(Add::kTemplate, AddByAddress("112233445566", "2000"));
        view.Click(Dlg::kAddButton);
        Answer("+OK\r\n");
        platform.ExpectModal(Add::kTemplate, AddByName("Tab", "2001"));
        view.Click(Dlg::kAddButton);
        // Twelve typed hex digits go out joined with colons. Both Binds are expected with a wait
        // of 10.
        EXPECT_EQ(device->sent, (std::vector<std::string>{"Bind 11:22:33:44:55:66 2000\r\n", "Bind Tab 2001\r\n"}));
        EXPECT_EQ(CommandWaits(), (std::vector<int>{10, 10}));
        // New rows take indexes 2 and 3, after the two read at opening.
        EXPECT_EQ(Rows(view, Dlg::kDeviceList), (Table{{"0", "00:0B:24:12:34:56", "1001"},
                                                       {"1", "Phone", "1002"},
                                                       {"2", "11:22:33:44:55:66", "2000"},
                                                       {"3", "Tab", "2001"}}));
        // A row added in this showing counts in the duplicate tests.
        platform.ExpectModal(Add::kTemplate, [&](ui::Dialog& add, ui::MemoryView& addView) {
            // Port 2001 exists only because of the Add made in this showing, yet it still triggers
            // 107.
            platform.ExpectMessage(107);
            AddByName("Other", "2001")(add, addView);
            addView.PressEscape();
        });
        view.Click(Dlg::kAddButton);
    });
}

TEST_F(ServerModeTest, AddDeviceNeedsExactlyOk)
{
    // Only a bare +OK binds. "+OK bound" and -ERR both give 109; silence gives 108 and a post. In
    // every case the Add dialog stays open.
    const std::vector<std::pair<std::string, int>> replies = {{"+OK bound\r\n", 109}, {"-ERR\r\n", 109}, {"", 108}};
    for (const auto& [reply, message] : replies) {
        SCOPED_TRACE("reply \"" + reply + "\"");
        Open([&](ui::MemoryView& view) {
            Answer(reply);
            platform.ExpectModal(Add::kTemplate, [&](ui::Dialog& add, ui::MemoryView& addView) {
                platform.ExpectMessage(message);
                AddByName("Tab", "2000")(add, addView);
                EXPECT_FALSE(add.Ended());
                addView.PressEscape();
            });
            view.Click(Dlg::kAddButton);
            EXPECT_EQ(view.ListCount(Dlg::kDeviceList), 2);
            EXPECT_EQ(Posted(), reply.empty() ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
        });
    }
}

TEST_F(ServerModeTest, AnAddressTypedWithADotSeparatorIsSentWithColons)
{
    // The masked edit now uses the dot as separator. The last line restores the default so that
    // later tests see the colon mask again.
    ui::SetMaskedEditSeparators(LocaleSeparators{',', '.', '.', '/'});
    Open([&](ui::MemoryView& view) {
        Answer("+OK\r\n");
        platform.ExpectModal(Add::kTemplate, [](ui::Dialog& add, ui::MemoryView& addView) {
            addView.Click(Add::kAddressRadio);
            addView.Type(Add::kAddressEdit, "AABBCC112233");
            EXPECT_EQ(addView.GetText(Add::kAddressEdit), "AA.BB.CC.11.22.33");
            // The address edit keeps AABBCC112233, as the Bind that is sent shows, and only the
            // port is typed.
            AddByAddress("", "2000")(add, addView);
        });
        view.Click(Dlg::kAddButton);
        EXPECT_EQ(device->sent, (std::vector<std::string>{"Bind AA:BB:CC:11:22:33 2000\r\n"}));
        EXPECT_EQ(view.ListItemText(Dlg::kDeviceList, 2, 1), "AA:BB:CC:11:22:33");
        // The duplicate test compares the same form.
        platform.ExpectModal(Add::kTemplate, [&](ui::Dialog& add, ui::MemoryView& addView) {
            // 000B24123456 matches the kTwoBindings row only once its separators become colons, so
            // 106 is expected.
            platform.ExpectMessage(106);
            AddByAddress("000B24123456", "2001")(add, addView);
            addView.PressEscape();
        });
        view.Click(Dlg::kAddButton);
    });
    ui::SetMaskedEditSeparators(std::nullopt);
}

TEST_F(ServerModeTest, DeleteReleasesTheSelectedRowAndRemovesItWhateverTheAnswer)
{
    struct Case {
        std::string reply;
        int message;  // 0: none
    };
    // The row is removed whatever the reply. A -ERR or a +OK with text shows 218, and silence
    // shows 217 and posts.
    const Case cases[] = {{"+OK\r\n", 0}, {"-ERR No such binding\r\n", 218}, {"+OK released\r\n", 218}, {"", 217}};
    for (const Case& c : cases) {
        SCOPED_TRACE("reply \"" + c.reply + "\"");
        Open([&](ui::MemoryView& view) {
            view.SelectListRow(Dlg::kDeviceList, 1);
            Answer(c.reply);
            if (c.message != 0) platform.ExpectMessage(c.message);
            view.Click(Dlg::kDeleteButton);
            platform.VerifyAllMet();
            // Rele carries the selected row's port column, 1002, not its index.
            EXPECT_EQ(device->sent, (std::vector<std::string>{"Rele 1002\r\n"}));
            EXPECT_EQ(CommandWaits(), (std::vector<int>{10}));
            EXPECT_EQ(Rows(view, Dlg::kDeviceList), (Table{{"0", "00:0B:24:12:34:56", "1001"}}));
            EXPECT_EQ(Posted(), c.reply.empty() ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
        });
    }
}

TEST_F(ServerModeTest, DeleteAndModifyWithoutASelectedRowDoNothing)
{
    // After a Delete no row is selected: a second Delete must not release the row that
    // took the deleted one's index.
    Open([&](ui::MemoryView& view) {
        // With nothing selected yet, Delete and Modify send nothing.
        view.Click(Dlg::kDeleteButton);
        view.Click(Dlg::kModifyButton);
        EXPECT_TRUE(device->sent.empty());
        view.SelectListRow(Dlg::kDeviceList, 0);
        Answer("+OK\r\n");
        view.Click(Dlg::kDeleteButton);
        // The second Delete and the Modify after it find no selection, so one Rele is all that is
        // sent and the former row 1 survives.
        view.Click(Dlg::kDeleteButton);
        view.Click(Dlg::kModifyButton);
        EXPECT_EQ(device->sent, (std::vector<std::string>{"Rele 1001\r\n"}));
        EXPECT_EQ(Rows(view, Dlg::kDeviceList), (Table{{"1", "Phone", "1002"}}));
    });
    // A reopening keeps the old index in m_nSelectedRow, but no row is selected.
    Open([&](ui::MemoryView& view) {
        // m_nSelectedRow still holds 0 from the previous showing, yet Delete sends nothing.
        EXPECT_EQ(dialog.m_nSelectedRow, 0);
        view.Click(Dlg::kDeleteButton);
        EXPECT_TRUE(device->sent.empty());
    });
}

// Modify Device driven as a person: the two edits retyped, then Modify.
ScriptedPlatform::ModalAct ModifyTo(std::string name, std::string port)
{
    return [name, port](ui::Dialog&, ui::MemoryView& view) {
        view.Type(Modify::kNameOrAddressEdit, name);
        view.Type(Modify::kPortEdit, port);
        view.Click(ui::kIdOk);
    };
}

TEST_F(ServerModeTest, ModifyChecksItsFieldsBeforeReleasing)
{
    struct Case {
        std::string name, port;
        int message;
    };
    // Both edits empty, or a blank name with an empty port, give 193. An empty name gives 194 and
    // an empty port 195. A name held by another row gives 196, a port held by another row 107, and
    // a tab 198. Each check runs before Rele.
    const Case cases[] = {
        {"", "", 193},
        {" ", "", 193},
        {"", "1005", 194},
        {"Phone2", "", 195},
        {"00:0B:24:12:34:56", "1005", 196},
        {"Phone", "1001", 107},
        {"Ph\tone", "1005", 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\" port \"" + c.port + "\"");
        Open([&](ui::MemoryView& view) {
            view.SelectListRow(Dlg::kDeviceList, 1);
            platform.ExpectModal(Modify::kTemplate, [&](ui::Dialog& modify, ui::MemoryView& modifyView) {
                EXPECT_EQ(modifyView.GetText(Modify::kNameOrAddressEdit), "Phone");
                EXPECT_EQ(modifyView.GetText(Modify::kPortEdit), "1002");
                platform.ExpectMessage(c.message);
                ModifyTo(c.name, c.port)(modify, modifyView);
                EXPECT_FALSE(modify.Ended());
                modifyView.PressEscape();
            });
            view.Click(Dlg::kModifyButton);
            EXPECT_TRUE(device->sent.empty());
            // Row 1 keeps its texts because nothing was released.
            EXPECT_EQ(Rows(view, Dlg::kDeviceList)[1], (std::vector<std::string>{"1", "Phone", "1002"}));
        });
    }
}

TEST_F(ServerModeTest, ModifyReleasesTheOldPortAndBindsTheNewEntry)
{
    // Unchanged texts pass the duplicate tests.
    const std::vector<std::pair<std::string, std::string>> entries = {{"Phone", "1002"}, {"Phone2", "1005"}};
    for (const auto& [name, port] : entries) {
        SCOPED_TRACE(name + " " + port);
        Open([&](ui::MemoryView& view) {
            view.SelectListRow(Dlg::kDeviceList, 1);
            Answer({"+OK\r\n", "+OK\r\n"});
            platform.ExpectModal(Modify::kTemplate, ModifyTo(name, port));
            view.Click(Dlg::kModifyButton);
            // The old port is released first and the new entry is bound second.
            EXPECT_EQ(device->sent, (std::vector<std::string>{"Rele 1002\r\n", "Bind " + name + " " + port + "\r\n"}));
            // Rele and the new Bind are expected with waits of -1 and 10.
            EXPECT_EQ(CommandWaits(), (std::vector<int>{-1, 10}));
            EXPECT_EQ(Rows(view, Dlg::kDeviceList)[1], (std::vector<std::string>{"1", name, port}));
        });
    }
}

TEST_F(ServerModeTest, ModifyPutsTheOldEntryBackWhenTheNewOneIsRefused)
{
    struct Case {
        std::string description;
        std::vector<std::string> replies;  // Rele, Bind new, Bind old
        std::vector<int> messages;
        bool stays;  // the dialog stays open and the row is kept
        bool posts;
    };
    // A failed Rele ends everything there. A silent new Bind also ends there, with no restore. A
    // refused new Bind triggers a Bind of the old entry, and only when that restore also fails
    // does Modify close and the row leave the table.
    const Case cases[] = {
        {"Rele refused", {"-ERR\r\n"}, {198}, true, false},
        {"Rele silent", {""}, {197}, true, true},
        {"new entry silent", {"+OK\r\n", ""}, {197}, true, true},
        {"new entry refused, old one back", {"+OK\r\n", "-ERR\r\n", "+OK\r\n"}, {198}, true, false},
        {"new entry refused, old one refused", {"+OK\r\n", "-ERR\r\n", "-ERR\r\n"}, {198}, false, false},
        {"new entry refused, old one silent", {"+OK\r\n", "-ERR\r\n", ""}, {197}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Open([&](ui::MemoryView& view) {
            view.SelectListRow(Dlg::kDeviceList, 1);
            for (const std::string& reply : c.replies) Answer(reply);
            platform.ExpectModal(Modify::kTemplate, [&](ui::Dialog& modify, ui::MemoryView& modifyView) {
                for (int message : c.messages) platform.ExpectMessage(message);
                ModifyTo("Tab", "1005")(modify, modifyView);
                EXPECT_EQ(modify.Ended(), !c.stays);
                if (!modify.Ended()) modifyView.PressEscape();
            });
            view.Click(Dlg::kModifyButton);
            std::vector<std::string> sent = {"Rele 1002\r\n", "Bind Tab 1005\r\n", "Bind Phone 1002\r\n"};
            // The expected sends are cut to the number of replies, since each failure stops the
            // sequence at that command.
            sent.resize(c.replies.size());
            EXPECT_EQ(device->sent, sent);
            if (c.replies.size() == 3) {
                // The restoring Bind is expected with a wait of 10, the same as an Add's Bind.
                EXPECT_EQ(CommandWaits().back(), 10);
            }
            EXPECT_EQ(Rows(view, Dlg::kDeviceList).size(), c.stays ? 2u : 1u);
            EXPECT_EQ(Posted(), c.posts ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
        });
    }
}

TEST_F(ServerModeTest, AfterAReconnectionTheHandlersSendNothingAndTheDialogCloses)
{
    const int buttons[] = {Dlg::kApplyButton, Dlg::kAddButton, Dlg::kDeleteButton, Dlg::kModifyButton};
    for (int button : buttons) {
        SCOPED_TRACE("button " + std::to_string(button));
        AnswerOpening();
        const int result = Show(dialog, {}, [&](ui::MemoryView& view) {
            Forget();
            view.SelectListRow(Dlg::kDeviceList, 0);
            // The new connection is the device from now on: nothing may reach it.
            auto connection = std::make_unique<testing::ScriptedConnection>();
            device = connection.get();
            main.SetConnection(std::move(connection));
            view.Click(button);
            // Each of the four buttons ends the dialog, with Cancel as the result, and nothing
            // reaches the new connection.
            EXPECT_TRUE(dialog.Ended());
        });
        EXPECT_EQ(result, ui::kIdCancel);
        EXPECT_TRUE(device->sent.empty());
        // The command list is set again for the next button's round.
        CommandList("+OK PORT PRSV KATO BIND RELE");
    }
}

TEST_F(ServerModeTest, ASecondShowingKeepsTheFieldsAndReadsTheTableAgain)
{
    // The first showing fills the fields and leaves row 1 selected.
    Open([](ui::MemoryView& view) { view.SelectListRow(Dlg::kDeviceList, 1); });
    EXPECT_EQ(dialog.m_strDefaultPort, "1000");
    // The device answers nothing the second time: the fields keep their values.
    Answer("");
    // A silent Port read leaves 1000 and 600 in the fields but empties the table. Rows are read
    // anew on every showing, not kept.
    Show(dialog, {211}, [](ui::MemoryView& view) {
        EXPECT_EQ(view.GetText(Dlg::kDefaultPortEdit), "1000");
        EXPECT_EQ(view.GetText(Dlg::kKeepAliveEdit), "600");
        EXPECT_EQ(view.ListCount(Dlg::kDeviceList), 0);
    });
    // Enter closes the dialog without sending.
    AnswerOpening();
    const int result = Show(dialog, {}, [&](ui::MemoryView& view) {
        Forget();
        // Enter closes the dialog with OK and sends no setting.
        view.PressEnter();
    });
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_TRUE(device->sent.empty());
}

}  // namespace
}  // namespace quarn

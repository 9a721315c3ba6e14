// The Client Mode dialog with its server table, Add Server, Modify Server and the Client
// Setting dialog against a scripted device.
#include "mode_dialog_fixture.h"

#include "modes/add_server_dlg.h"
#include "modes/client_mode_dlg.h"
#include "modes/client_setting_dlg.h"
#include "modes/modify_server_dlg.h"
#include "session/messages.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Dlg = CClientModeDlg;
using AddServer = CAddServerDlg;
using ModifyServer = CModifyServerDlg;
using Setting = CClientSettingDlg;
using Table = std::vector<std::vector<std::string>>;
using testing::ScriptedPlatform;

// Two server rows of index|name|address|ip:port, the first with only an address and the second
// with only a name, then the host line; the table shows the name when there is one and the address
// otherwise.
const std::string kServers = "0||00:0B:24:12:34:56|192.168.0.2:4001\r\n1|Phone||192.168.0.3:4002\r\n+OK 10.0.0.5:4001\r\n";
// The three commands sent at opening, in order; the cases below compare against a prefix of them.
const std::vector<std::string> kOpening = {"Serv\r\n", "Rept\r\n", "Psist\r\n"};

class ClientModeTest : public testing::ModeDialogTest {
protected:
    // Queues one reply per opening command, so a caller can swap only the server list reply.
    void AnswerOpening(const std::string& serv = kServers)
    {
        Answer({serv, "+OK REPEAT every 3000 ms\r\n", "+OK PERSIST on\r\n"});
    }

    // Forget runs inside the shown dialog, so device->sent afterwards holds only what act caused,
    // which is why the tests below expect only their own commands.
    int Open(const std::function<void(ui::MemoryView&)>& act)
    {
        AnswerOpening();
        return Show(dialog, {}, [&](ui::MemoryView& view) {
            Forget();
            act(view);
        });
    }

    // Built once per test; tests that loop over cases reopen this same dialog through Open for
    // each case.
    Dlg dialog{platform, main};
};

TEST_F(ClientModeTest, OpeningReadsTheHostTheServersTheIntervalAndTheState)
{
    AnswerOpening();
    Show(dialog, {}, [](ui::MemoryView& view) {
        // Titles are compared with their leading spaces, and the index column has width 0.
        const std::vector<std::pair<std::string, int>> columns = {
            {"  Index", 0}, {"       BDADDR/Name", 170}, {"                IP:Port ", 183}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view.ListColumnTitle(Dlg::kServerList, i), columns[static_cast<std::size_t>(i)].first);
            EXPECT_EQ(view.ListColumnWidth(Dlg::kServerList, i), columns[static_cast<std::size_t>(i)].second);
        }
        EXPECT_TRUE(view.ListGridLines(Dlg::kServerList));
        Octets address{};
        // A return of 4 means all four fields of the address are filled.
        EXPECT_EQ(view.IpGetAddress(Dlg::kHostAddress, address), 4);
        EXPECT_EQ(address, (Octets{10, 0, 0, 5}));
        EXPECT_EQ(view.GetText(Dlg::kHostPortEdit), "4001");
        EXPECT_EQ(view.LimitText(Dlg::kHostPortEdit), 5);
        EXPECT_EQ(view.GetText(Dlg::kIntervalEdit), "3000");
        EXPECT_EQ(view.GetCheck(Dlg::kReconnectCheck), 1);
        EXPECT_EQ(Rows(view, Dlg::kServerList),
                  (Table{{"0", "00:0B:24:12:34:56", "192.168.0.2:4001"}, {"1", "Phone", "192.168.0.3:4002"}}));
    });
    EXPECT_EQ(device->sent, kOpening);
    // The server list command is sent with a wait of 1 and both settings commands with -1.
    EXPECT_EQ(CommandWaits(), (std::vector<int>{1, -1, -1}));
}

TEST_F(ClientModeTest, OpeningGoesOnAfterTheServerListAndStopsAtTheSettings)
{
    struct Case {
        std::vector<std::string> replies;
        std::vector<int> messages;
        std::size_t sent;
        bool posts;
    };
    // An empty reply stands for no answer. A server list failure still lets the other two commands
    // go out, while a failed interval reply stops before the persist command, so 2 are sent. A
    // host line without its line end, or a row that does not parse, gives 175.
    const Case cases[] = {
        {{"", "+OK REPEAT every 3000 ms\r\n", "+OK PERSIST on\r\n"}, {173}, 3, true},
        {{"-ERR\r\n", "+OK REPEAT every 3000 ms\r\n", "+OK PERSIST on\r\n"}, {174}, 3, false},
        {{"+OK 10.0.0.5:4001", "+OK REPEAT every 3000 ms\r\n", "+OK PERSIST on\r\n"}, {175}, 3, false},
        {{"0|a||1.2.3.4:5\r\nbroken\r\n+OK 10.0.0.5:4001\r\n", "+OK REPEAT every 3000 ms\r\n", "+OK PERSIST on\r\n"},
         {175},
         3,
         false},
        {{kServers, ""}, {160}, 2, true},
        {{kServers, "-ERR\r\n"}, {160}, 2, false},
        {{kServers, "+OK REPEAT every 3000 ms\r\n", ""}, {161}, 3, true},
        {{kServers, "+OK REPEAT every 3000 ms\r\n", "-ERR\r\n"}, {162}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("case with " + std::to_string(c.sent) + " commands, first message " + std::to_string(c.messages[0]));
        // A fresh dialog per case, with Forget clearing what the previous case recorded.
        Dlg fresh{platform, main};
        Forget();
        for (const std::string& reply : c.replies) Answer(reply);
        Show(fresh, c.messages);
        EXPECT_EQ(device->sent, std::vector<std::string>(kOpening.begin(), kOpening.begin() + static_cast<long>(c.sent)));
        // Only the cases with no answer post WM_APP_TIMEOUT.
        EXPECT_EQ(Posted(), c.posts ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
    }
}

TEST_F(ClientModeTest, OnlyAHostLineFillsTheHostAndLeavesTheTableEmpty)
{
    // A reply with no rows, only the host line, still fills the host.
    AnswerOpening("+OK 10.0.0.5:4001\r\n");
    Show(dialog, {}, [](ui::MemoryView& view) {
        EXPECT_EQ(view.ListCount(Dlg::kServerList), 0);
        EXPECT_EQ(view.GetText(Dlg::kHostPortEdit), "4001");
    });
}

TEST_F(ClientModeTest, ApplyWritesHostIntervalAndStateAndClosesAfterTheThird)
{
    struct Case {
        std::string interval;
        bool reconnect;
        std::vector<std::string> replies;
        int message;  // 0: closes with OK
        bool posts;
    };
    // The interval reply must match the text sent: "03000" answered with "every 3000 ms" gives
    // 170. "+OK set" for Serv gives 168, and a persist state opposite to the one sent gives 172.
    const Case cases[] = {
        {"3000", true, {"+OK\r\n", "+OK REPEAT every 3000 ms\r\n", "+OK PERSIST on\r\n"}, 0, false},
        {"3000", false, {"+OK\r\n", "+OK REPEAT every 3000 ms\r\n", "+OK PERSIST off\r\n"}, 0, false},
        {"3000", true, {""}, 167, true},
        {"3000", true, {"+OK set\r\n"}, 168, false},
        {"3000", true, {"+OK\r\n", ""}, 169, true},
        {"03000", true, {"+OK\r\n", "+OK REPEAT every 3000 ms\r\n"}, 170, false},
        {"3000", true, {"+OK\r\n", "+OK REPEAT every 3000 ms\r\n", ""}, 171, true},
        {"3000", true, {"+OK\r\n", "+OK REPEAT every 3000 ms\r\n", "+OK PERSIST off\r\n"}, 172, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("interval " + c.interval + ", " + std::to_string(c.replies.size()) + " replies");
        const int result = Open([&](ui::MemoryView& view) {
            view.Type(Dlg::kIntervalEdit, c.interval);
            // Click toggles the box, so it is clicked only when its state differs from the case.
            if (view.GetCheck(Dlg::kReconnectCheck) != (c.reconnect ? 1 : 0)) view.Click(Dlg::kReconnectCheck);
            for (const std::string& reply : c.replies) Answer(reply);
            if (c.message != 0) platform.ExpectMessage(c.message);
            view.Click(Dlg::kApplyButton);
        });
        // The dialog closes with OK only when all three replies are accepted; every failure ends
        // with Cancel.
        EXPECT_EQ(result, c.message == 0 ? ui::kIdOk : ui::kIdCancel);
        std::vector<std::string> sent = {"Serv 10.0.0.5:4001\r\n", "Rept " + c.interval + "\r\n",
                                         c.reconnect ? "Psist on\r\n" : "Psist off\r\n"};
        // Apply stops at the first reply that fails, so the expected commands are cut to the
        // number of replies queued.
        sent.resize(c.replies.size());
        EXPECT_EQ(device->sent, sent);
        EXPECT_EQ(Posted(), c.posts ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
    }
}

TEST_F(ClientModeTest, ApplyChecksTheHostAndTheIntervalFirst)
{
    struct Case {
        int fields;
        std::string port, interval;
        int message;
    };
    // The checks run in order: an empty host address gives 163 even when the port is filled, then
    // an empty port gives 165, then an empty interval gives 166.
    const Case cases[] = {{0, "", "3000", 163}, {0, "4001", "3000", 164}, {4, "", "3000", 165}, {4, "4001", "", 166}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message));
        Open([&](ui::MemoryView& view) {
            view.IpClear(Dlg::kHostAddress);
            if (c.fields == 4) view.IpSetAddress(Dlg::kHostAddress, {10, 0, 0, 9});
            view.Type(Dlg::kHostPortEdit, c.port);
            view.Type(Dlg::kIntervalEdit, c.interval);
            platform.ExpectMessage(c.message);
            view.Click(Dlg::kApplyButton);
            EXPECT_FALSE(dialog.Ended());
        });
        // A failed check leaves the dialog open and sends nothing.
        EXPECT_TRUE(device->sent.empty());
    }
}

TEST_F(ClientModeTest, RefreshRestoresWhatWasReadAtOpening)
{
    Open([&](ui::MemoryView& view) {
        view.IpSetAddress(Dlg::kHostAddress, {1, 2, 3, 4});
        view.Type(Dlg::kHostPortEdit, "9");
        view.Type(Dlg::kIntervalEdit, "10");
        view.Click(Dlg::kReconnectCheck);
        // Refresh restores every field and the table from what was read at opening, without
        // sending anything.
        view.Click(Dlg::kRefreshButton);
        Octets address{};
        view.IpGetAddress(Dlg::kHostAddress, address);
        EXPECT_EQ(address, (Octets{10, 0, 0, 5}));
        EXPECT_EQ(view.GetText(Dlg::kHostPortEdit), "4001");
        EXPECT_EQ(view.GetText(Dlg::kIntervalEdit), "3000");
        EXPECT_EQ(view.GetCheck(Dlg::kReconnectCheck), 1);
        EXPECT_EQ(view.ListCount(Dlg::kServerList), 2);
        view.Click(Dlg::kCancelButton);
    });
    EXPECT_TRUE(device->sent.empty());
}

TEST_F(ClientModeTest, DeleteRemovesTheFirstSelectedRowWhateverTheAnswer)
{
    // Each reply is paired with the message it should raise; 0 means none.
    const std::vector<std::pair<std::string, int>> replies = {{"+OK\r\n", 0}, {"-ERR\r\n", 177}, {"", 176}};
    for (const auto& [reply, message] : replies) {
        SCOPED_TRACE("reply \"" + reply + "\"");
        Open([&](ui::MemoryView& view) {
            view.Click(Dlg::kDeleteButton);
            // With no row selected, Delete sends nothing.
            EXPECT_TRUE(device->sent.empty()) << "no row selected";
            view.SelectListRow(Dlg::kServerList, 1);
            Answer(reply);
            if (message != 0) platform.ExpectMessage(message);
            view.Click(Dlg::kDeleteButton);
            // Row 1 has only a name, so DelServ names it by that column.
            EXPECT_EQ(device->sent, (std::vector<std::string>{"DelServ Phone\r\n"}));
            EXPECT_EQ(CommandWaits(), (std::vector<int>{10}));
            // The row is gone after -ERR or no answer too; only the message differs.
            EXPECT_EQ(view.ListCount(Dlg::kServerList), 1);
        });
    }
}

// Builds a modal act that switches to the name radio, fills the name, server and port, and presses
// OK.
ScriptedPlatform::ModalAct AddServerByName(std::string name, Octets server, std::string port)
{
    return [name, server, port](ui::Dialog&, ui::MemoryView& view) {
        view.Click(AddServer::kNameRadio);
        view.Type(AddServer::kNameEdit, name);
        view.IpSetAddress(AddServer::kServerAddress, server);
        view.Type(AddServer::kPortEdit, port);
        view.Click(ui::kIdOk);
    };
}

TEST_F(ClientModeTest, AddServerEntersTheEntryAndAppendsTheRow)
{
    Open([&](ui::MemoryView& view) {
        Answer("+OK\r\n");
        platform.ExpectModal(AddServer::kTemplate, [](ui::Dialog& add, ui::MemoryView& addView) {
            // A new Add Server dialog starts with the address edit enabled and the name edit
            // disabled.
            EXPECT_TRUE(addView.IsEnabled(AddServer::kAddressEdit));
            EXPECT_FALSE(addView.IsEnabled(AddServer::kNameEdit));
            addView.Type(AddServer::kAddressEdit, "112233445566");
            addView.IpSetAddress(AddServer::kServerAddress, {192, 168, 0, 9});
            addView.Type(AddServer::kPortEdit, "40001");
            addView.Click(ui::kIdOk);
            EXPECT_TRUE(add.Ended());
        });
        view.Click(Dlg::kAddButton);
        // The address typed as 12 characters is sent with colons.
        EXPECT_EQ(device->sent, (std::vector<std::string>{"Serv 192.168.0.9:40001 11:22:33:44:55:66\r\n"}));
        // The new row takes index 2, the next after the two rows read.
        EXPECT_EQ(Rows(view, Dlg::kServerList).back(), (std::vector<std::string>{"2", "11:22:33:44:55:66", "192.168.0.9:40001"}));
        // The same name as a row added before: 111 before anything is sent.
        platform.ExpectModal(AddServer::kTemplate, [&](ui::Dialog& add, ui::MemoryView& addView) {
            // Adding a name the table already has gives 111, and the dialog stays open, so Escape
            // closes it.
            platform.ExpectMessage(111);
            AddServerByName("Phone", {1, 2, 3, 4}, "5")(add, addView);
            addView.PressEscape();
        });
        view.Click(Dlg::kAddButton);
        // Still only the first add's command.
        EXPECT_EQ(device->sent.size(), 1u);
    });
}

TEST_F(ClientModeTest, AddServerChecksItsFieldsInOrder)
{
    struct Case {
        std::string name;
        Octets server;
        bool fullServer;
        std::string port;
        std::string reply;
        int message;
    };
    // The checks run in order: an incomplete server address gives 112 whatever the port, then an
    // empty port gives 114, and a name of only a space gives 110. A reply other than exactly "+OK"
    // gives 117, and no answer gives 116.
    const Case cases[] = {
        {"Tab", {}, false, "", "", 112},
        {"Tab", {}, false, "5", "", 113},
        {"Tab", {1, 2, 3, 4}, true, "", "", 114},
        {" ", {1, 2, 3, 4}, true, "5", "", 110},
        {"Tab", {1, 2, 3, 4}, true, "5", "+OK added\r\n", 117},
        {"Tab", {1, 2, 3, 4}, true, "5", "", 116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message));
        Open([&](ui::MemoryView& view) {
            // A reply is queued only for the cases that get as far as sending; for 116 the empty
            // reply stands for no answer.
            if (!c.reply.empty() || c.message == 116) Answer(c.reply);
            platform.ExpectModal(AddServer::kTemplate, [&](ui::Dialog& add, ui::MemoryView& addView) {
                platform.ExpectMessage(c.message);
                addView.Click(AddServer::kNameRadio);
                addView.Type(AddServer::kNameEdit, c.name);
                if (c.fullServer) addView.IpSetAddress(AddServer::kServerAddress, c.server);
                addView.Type(AddServer::kPortEdit, c.port);
                addView.Click(ui::kIdOk);
                EXPECT_FALSE(add.Ended());
                addView.PressEscape();
            });
            view.Click(Dlg::kAddButton);
            // No failure adds a row.
            EXPECT_EQ(view.ListCount(Dlg::kServerList), 2);
        });
    }
}

ScriptedPlatform::ModalAct ModifyServerTo(std::string name, Octets server, std::string port)
{
    return [name, server, port](ui::Dialog&, ui::MemoryView& view) {
        view.Type(ModifyServer::kNameOrAddressEdit, name);
        view.IpSetAddress(ModifyServer::kServerAddress, server);
        view.Type(ModifyServer::kPortEdit, port);
        view.Click(ui::kIdOk);
    };
}

TEST_F(ClientModeTest, ModifyServerTakesAFiveDigitPortAndKeepsTheEntryWhenItIsRefused)
{
    struct Case {
        std::string description;
        std::vector<std::string> replies;  // DelServ, Serv new, Serv old
        std::vector<int> messages;
        std::size_t rows;
        std::string name;  // of row 1 afterwards
    };
    // Modify sends DelServ for the old entry, then Serv for the new one. If the new entry is
    // refused, the old entry is sent back; if that is refused too, the row is dropped. A refused
    // DelServ sends nothing more and keeps the row.
    const Case cases[] = {
        {"accepted", {"+OK\r\n", "+OK\r\n"}, {}, 2, "Tab"},
        {"DelServ refused", {"-ERR\r\n"}, {198}, 2, "Phone"},
        {"new entry refused, old one back", {"+OK\r\n", "-ERR\r\n", "+OK\r\n"}, {198}, 2, "Phone"},
        {"new entry refused, old one refused", {"+OK\r\n", "-ERR\r\n", "-ERR\r\n"}, {198}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Open([&](ui::MemoryView& view) {
            view.SelectListRow(Dlg::kServerList, 1);
            for (const std::string& reply : c.replies) Answer(reply);
            platform.ExpectModal(ModifyServer::kTemplate, [&](ui::Dialog& modify, ui::MemoryView& modifyView) {
                // The dialog opens with the selected row's name and port, with the port limited to
                // 5 characters.
                EXPECT_EQ(modifyView.GetText(ModifyServer::kNameOrAddressEdit), "Phone");
                EXPECT_EQ(modifyView.GetText(ModifyServer::kPortEdit), "4002");
                EXPECT_EQ(modifyView.LimitText(ModifyServer::kPortEdit), 5);
                for (int message : c.messages) platform.ExpectMessage(message);
                ModifyServerTo("Tab", {10, 1, 1, 1}, "40001")(modify, modifyView);
                // Escape is pressed only when a failure left the dialog open.
                if (!modify.Ended()) modifyView.PressEscape();
            });
            view.Click(Dlg::kModifyButton);
            std::vector<std::string> sent = {"DelServ Phone\r\n", "Serv 10.1.1.1:40001 Tab\r\n",
                                             "Serv 192.168.0.3:4002 Phone\r\n"};
            sent.resize(c.replies.size());
            EXPECT_EQ(device->sent, sent);
            ASSERT_EQ(static_cast<std::size_t>(view.ListCount(Dlg::kServerList)), c.rows);
            if (c.rows == 2) {
                EXPECT_EQ(view.ListItemText(Dlg::kServerList, 1, 1), c.name);
            }
            if (c.description == "accepted") {
                EXPECT_EQ(view.ListItemText(Dlg::kServerList, 1, 2), "10.1.1.1:40001");
            }
        });
    }
}

TEST_F(ClientModeTest, ModifyServerChecksItsFieldsBeforeDeleting)
{
    struct Case {
        std::string name, port;
        bool fullServer;
        int message;
    };
    // The checks run before DelServ, in order: an empty name with no server gives 193, an empty
    // name gives 194, an empty port gives 195, and an incomplete server gives 199. Row 0's address
    // given as the new name gives 196.
    const Case cases[] = {{"", "", false, 193},
                          {"", "5", true, 194},
                          {"Tab", "", true, 195},
                          {"Tab", "5", false, 199},
                          {"00:0B:24:12:34:56", "5", true, 196}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message));
        Open([&](ui::MemoryView& view) {
            view.SelectListRow(Dlg::kServerList, 1);
            platform.ExpectModal(ModifyServer::kTemplate, [&](ui::Dialog& modify, ui::MemoryView& modifyView) {
                platform.ExpectMessage(c.message);
                modifyView.Type(ModifyServer::kNameOrAddressEdit, c.name);
                modifyView.IpClear(ModifyServer::kServerAddress);
                if (c.fullServer) modifyView.IpSetAddress(ModifyServer::kServerAddress, {1, 2, 3, 4});
                modifyView.Type(ModifyServer::kPortEdit, c.port);
                modifyView.Click(ui::kIdOk);
                EXPECT_FALSE(modify.Ended());
                modifyView.PressEscape();
            });
            view.Click(Dlg::kModifyButton);
            EXPECT_TRUE(device->sent.empty());
        });
    }
}

TEST_F(ClientModeTest, ClientSettingReadsTheHostAndSetsIt)
{
    Setting setting{platform, main};
    // Client Setting ignores the server rows and reads only the host line.
    Answer("0|a||1.1.1.1:1\r\n+OK 10.0.0.5:4001\r\n");
    const int result = Show(setting, {}, [&](ui::MemoryView& view) {
        Octets address{};
        EXPECT_EQ(view.IpGetAddress(Setting::kHostAddress, address), 4);
        EXPECT_EQ(address, (Octets{10, 0, 0, 5}));
        EXPECT_EQ(view.GetText(Setting::kHostPortEdit), "4001");
        view.Type(Setting::kHostPortEdit, "40002");
        Answer("+OK\r\n");
        view.Click(ui::kIdOk);
    });
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_EQ(device->sent, (std::vector<std::string>{"Serv\r\n", "Serv 10.0.0.5:40002\r\n"}));
    // The new port is sent with the unchanged host, with waits of 1 and 10.
    EXPECT_EQ(CommandWaits(), (std::vector<int>{1, 10}));
}

TEST_F(ClientModeTest, ClientSettingReportsEachFailure)
{
    struct Case {
        std::string opening;
        std::vector<int> openingMessages;
        std::string okReply;
        int okMessage;  // 0: no OK pressed
        bool posts;
    };
    // At opening, no answer gives 173 and a post, -ERR gives 178, and a host line without its line
    // end gives 175. On OK, no answer gives 167 and a post, and -ERR gives 168.
    const Case cases[] = {
        {"", {173}, "", 0, true},
        {"-ERR\r\n", {178}, "", 0, false},
        {"+OK 10.0.0.5:4001", {175}, "", 0, false},
        {"+OK 10.0.0.5:4001\r\n", {}, "", 167, true},
        {"+OK 10.0.0.5:4001\r\n", {}, "-ERR\r\n", 168, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("opening \"" + c.opening + "\"");
        Setting setting{platform, main};
        Forget();
        Answer(c.opening);
        const int result = Show(setting, c.openingMessages, [&](ui::MemoryView& view) {
            // For the opening failures nothing is done inside, and the result is still Cancel.
            if (c.okMessage == 0) return;
            Answer(c.okReply);
            platform.ExpectMessage(c.okMessage);
            view.Click(ui::kIdOk);
            // A failed OK leaves the dialog open.
            EXPECT_FALSE(setting.Ended());
        });
        EXPECT_EQ(result, ui::kIdCancel);
        EXPECT_EQ(Posted(), c.posts ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
    }
}

}  // namespace
}  // namespace quarn

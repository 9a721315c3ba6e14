/*
 * Tests the control connection of two simulated devices over TCP: the greeting, the User/Pass
 * login gate, the kept command history with masked passwords, the help list, the mode command,
 * line framing, dispatch of registered commands, and many connections at once. Each test gets a
 * fresh fixture whose simulator is started with devices 0 and 1 already added. Checks read the
 * bytes a TcpClient receives and also the simulator's own view through Mode, ReceivedCommands and
 * OpenConnections, so a reply and its effect are tested together.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <cctype>
#include <thread>

#include "sim/simulator.h"
#include "sim_test_support.h"

namespace quarn::sim {
namespace {

using namespace testing;

// Passed to TestDevice with each device index; the other test files pass 10, 30 and 40.
constexpr int kFirstOctet = 20;

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Devices have to be added before Start, because Start is where they are checked (see the
        // SimulatorStart tests).
        for (int i = 0; i < 2; ++i) simulator_.AddDevice(TestDevice(i, kFirstOctet));
        simulator_.Start();
    }

    // A new simulator per test, so a mode or setting changed in one test is gone in the next.
    Simulator simulator_{TestOptions()};
};

TEST_F(ControlTest, GreetsEveryNewConnection)
{
    for (int device = 0; device < 2; ++device) {
        // Connects without logging in, so the greeting comes unprompted, before any line is sent.
        TcpClient client(simulator_.Device(device).ipAddress, simulator_.ControlPort(device));
        EXPECT_EQ(client.ReadUntil("\r\n"), "Welcome to Velmo-Dask\r\n");
    }
}

TEST_F(ControlTest, LoginAcceptsOnlyTheDevicesUserAndPassword)
{
    // loggedIn says whether "Mode" should be answered after the Pass line, which is how the login
    // result is checked.
    struct Case {
        std::string user, password, passReply;
        bool loggedIn;
    };
    // "User" is answered the same way for a wrong user, so the user name is judged only at "Pass";
    // the trailing blank and the capital "A" show that both fields must match exactly.
    const Case cases[] = {
        {"admin", "secret", "+OK User Authenticated\r\n", true},
        {"admin", "wrong", "-ERR", false},
        {"root", "secret", "-ERR", false},
        {"admin", "", "-ERR", false},
        {"admin", "secret ", "-ERR", false},
        {"Admin", "secret", "-ERR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + "/" + c.password);
        TcpClient client = Connect(simulator_, 0);
        EXPECT_EQ(client.Ask("User " + c.user), "+OK Password required\r\n");
        // rfind(prefix, 0) == 0 is a starts-with test, so "-ERR" accepts any refusal text.
        EXPECT_EQ(client.Ask("Pass " + c.password).rfind(c.passReply, 0), 0u);
        const std::string mode = client.Ask("Mode");
        EXPECT_EQ(mode == "+OK Server Mode\r\n", c.loggedIn) << mode;
        // Both checks are needed, because a reply that is neither the mode nor an error would pass
        // one of them.
        EXPECT_EQ(mode.rfind("-ERR", 0) == 0, !c.loggedIn) << mode;
    }
}

TEST_F(ControlTest, CommandsBeforeLoginGetAnErrorAndChangeNothing)
{
    TcpClient client = Connect(simulator_, 0);
    for (const char* line : {"Mode", "help", "mode client", "nonsense", "Pass secret"}) {
        SCOPED_TRACE(line);
        // Every line is refused before login, including a "Pass" with the right password.
        EXPECT_EQ(client.Ask(line).rfind("-ERR", 0), 0u);
    }
    EXPECT_EQ(simulator_.Mode(0), "Server Mode");
    EXPECT_EQ(client.Ask("Mode").rfind("-ERR", 0), 0u);  // "Pass" without "User" did not log in
    // Refused lines are still recorded, and the argument of "Pass" is stored as eight asterisks
    // rather than as typed.
    EXPECT_EQ(simulator_.ReceivedCommands(0),
              (std::vector<std::string>{"Mode", "help", "mode client", "nonsense", "Pass ********", "Mode"}));
}

TEST(ControlLog, KeepsTheNewestLinesAndNeverThePassword)
{
    std::ostringstream log;
    SimulatorOptions options = TestOptions();
    // The history keeps at most 4 lines and 64 bytes, whichever limit is hit first.
    options.keptLines = 4;
    options.keptBytes = 64;
    options.logCommands = true;
    options.logStream = &log;
    Simulator simulator(options);
    simulator.AddDevice(TestDevice(0, 40));
    simulator.Start();

    // The two login lines count toward the history as well.
    TcpClient client = LoggedIn(simulator, 0);  // "User admin", "Pass secret"
    for (const char* line : {"Mode", "help", "pass secret", "PASS other secret", "Mode"}) client.Ask(line);
    // Seven lines were received; the newest four are kept. "pass" is masked in any case, and
    // everything after the word, "other secret" included, becomes the same eight asterisks. Their
    // total of 4+13+13+4 = 34 bytes stays within 64.
    EXPECT_EQ(simulator.ReceivedCommands(0), (std::vector<std::string>{"help", "pass ********", "PASS ********", "Mode"}));
    client.Ask(std::string(61, 'x'));
    // The 61-byte line plus the previous "Mode" would take 65 bytes, more than 64, so only the
    // newest line is kept.
    EXPECT_EQ(simulator.ReceivedCommands(0), (std::vector<std::string>{std::string(61, 'x')})) << "at most 64 bytes";
    // The log is read only after Stop, once the simulator has finished with the stream.
    simulator.Stop();
    // Logged lines begin with "< " and carry the masked form.
    EXPECT_NE(log.str().find("< Pass ********\n"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("secret"), std::string::npos) << log.str();
}

TEST_F(ControlTest, HelpStartsWithTheCommandListAndEndsWithOk)
{
    TcpClient client = LoggedIn(simulator_, 0);
    client.Send("help\r\n");
    const std::vector<TcpClient::Chunk> chunks = client.ReadChunksUntil("+OK", Ms(1000));
    // A single chunk means the whole help reply went out in one send.
    ASSERT_EQ(chunks.size(), 1u);  // one send: a reader that stops at "+OK" gets it all
    const std::string& reply = chunks[0].bytes;
    EXPECT_EQ(FirstLine(reply), simulator_.Device(0).commandList);
    for (const char* word : {"PRSV", "KATO", "REPEATER"}) {
        EXPECT_NE(FirstLine(reply).find(word), std::string::npos) << word;
    }
    // The first "+OK" is found five bytes from the end, so the body holds no earlier marker.
    EXPECT_EQ(reply.find("+OK"), reply.size() - 5);
    EXPECT_TRUE(reply.ends_with("+OK\r\n"));
    // At least three line feeds: the command list, further text, and the closing line.
    EXPECT_GT(std::count(reply.begin(), reply.end(), '\n'), 2);
}

TEST(CommandList, AWordCanBeLeftOut)
{
    const std::string list = DefaultCommandList();
    for (const char* word : {"prsv", "KATO", "Repeater"}) {
        SCOPED_TRACE(word);
        // The words are passed in mixed case, but the list holds them in capitals.
        const std::string shorter = RemoveCommandWord(list, word);
        std::string upper(word);
        for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
        EXPECT_EQ(shorter.find(upper), std::string::npos);
        // Each removal takes the word and one separator, for example five characters for "KATO".
        EXPECT_EQ(shorter.size(), list.size() - upper.size() - 1);
        EXPECT_NE(shorter.find("HELP"), std::string::npos);
    }
}

TEST_F(ControlTest, ModeIsReadAndSetByItsWords)
{
    struct Case {
        std::string start, line, reply, after;
    };
    // The argument after "mode" is matched without regard to case, accepts a full mode name, may
    // end in ";", and "HUB" selects "Serial Hub Mode". Capitalised "Mode" is always the query and
    // ignores its argument, while "MODE" is no command at all.
    const Case cases[] = {
        {"Server Mode", "mode client", "+OK\r\n", "Client Mode"},
        {"Server Mode", "mode vertex", "+OK\r\n", "Vertex Mode"},
        {"Server Mode", "mode repeater", "+OK\r\n", "Repeater Mode"},
        {"Server Mode", "mode HUB;", "+OK\r\n", "Serial Hub Mode"},
        {"Server Mode", "mode RS232;", "+OK\r\n", "RS232 Mode"},
        {"RS232 Mode", "mode server", "+OK\r\n", "Server Mode"},
        {"Client Mode", "mode Serial Hub Mode;", "+OK\r\n", "Serial Hub Mode"},
        {"Client Mode", "mode turbo", "-ERR", "Client Mode"},
        {"Client Mode", "mode ", "-ERR", "Client Mode"},
        {"Client Mode", "mode ;", "-ERR", "Client Mode"},
        {"Vertex Mode", "mode", "+OK Vertex Mode\r\n", "Vertex Mode"},
        {"Vertex Mode", "Mode server", "+OK Vertex Mode\r\n", "Vertex Mode"},
        {"Vertex Mode", "MODE", "-ERR Unknown command\r\n", "Vertex Mode"},
    };
    TcpClient client = LoggedIn(simulator_, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // SetMode puts the device straight into the starting mode, so each case begins in a known
        // state over the same connection.
        simulator_.SetMode(0, c.start);
        EXPECT_EQ(client.Ask(c.line).rfind(c.reply, 0), 0u);
        EXPECT_EQ(client.Ask("Mode"), "+OK " + c.after + "\r\n");
        EXPECT_EQ(simulator_.Mode(0), c.after);
    }
    // Device 1 was never addressed, so it keeps its starting mode.
    EXPECT_EQ(simulator_.Mode(1), "Server Mode");  // the other device kept its own mode
}

TEST_F(ControlTest, LinesAreFramedWhateverTheWritesLookLike)
{
    struct Case {
        std::string name;
        std::vector<std::string> writes;
        std::string replies;
        std::vector<std::string> lines;
    };
    // A bare "\n" ends a line as well as "\r\n". An empty line is recorded but gets no reply.
    const Case cases[] = {
        {"two in one write", {"Mode\r\nmode client\r\n"}, "+OK Server Mode\r\n+OK\r\n", {"Mode", "mode client"}},
        {"one in three pieces", {"Mo", "de\r", "\n"}, "+OK Server Mode\r\n", {"Mode"}},
        {"bare line feeds", {"Mode\nMode\n"}, "+OK Server Mode\r\n+OK Server Mode\r\n", {"Mode", "Mode"}},
        {"empty line ignored", {"\r\nMode\r\n"}, "+OK Server Mode\r\n", {"", "Mode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulator_.SetMode(0, "Server Mode");
        TcpClient client = LoggedIn(simulator_, 0);
        const std::size_t before = simulator_.ReceivedCommands(0).size();
        for (const std::string& piece : c.writes) {
            client.Send(piece);
            // The pause makes it likely that each piece arrives as its own read, which is what
            // tests the reassembly.
            std::this_thread::sleep_for(Ms(30));
        }
        std::string replies = client.ReadUntil(c.replies, Ms(1000));
        // A short extra read catches any reply beyond those expected.
        replies += client.ReadFor(Ms(50));  // nothing more may follow
        EXPECT_EQ(replies, c.replies);
        const std::vector<std::string> received = simulator_.ReceivedCommands(0);
        // Only the lines after `before` are compared, because the login lines and the earlier
        // cases are already in the history.
        EXPECT_EQ(std::vector<std::string>(received.begin() + static_cast<long>(before), received.end()), c.lines);
    }
}

TEST_F(ControlTest, DispatchIsByTheExactFirstWord)
{
    // Registered without an access level; the "Put" test below shows that such a command is
    // refused before login.
    simulator_.RegisterCommand("Frob", [](CommandContext& c) -> Reply { return "+OK frob of " + std::string(c.args) + "\r\n"; });
    TcpClient client = LoggedIn(simulator_, 0);
    EXPECT_EQ(client.Ask("Frob a b"), "+OK frob of a b\r\n");
    // The word is matched exactly and with case, so a different case, a prefix and a longer word
    // all fail.
    EXPECT_EQ(client.Ask("frob a b"), "-ERR Unknown command\r\n");
    EXPECT_EQ(client.Ask("Fro"), "-ERR Unknown command\r\n");
    EXPECT_EQ(client.Ask("Frobbing"), "-ERR Unknown command\r\n");
}

TEST_F(ControlTest, RegisteredCommandsSeeStateSessionAndAccess)
{
    simulator_.RegisterCommand(
        "Whoami",
        [](CommandContext& c) -> Reply {
            return "+OK " + c.device.config.friendlyName + " " + (c.session.loggedIn ? "in" : "out") + "\r\n";
        },
        Access::kAnyone);
    simulator_.RegisterCommand("Put", [](CommandContext& c) -> Reply {
        c.device.settings["put"] = std::string(c.args);
        // A second Reply argument of true asks for the connection to close after the reply; here
        // that happens only for "bye".
        return Reply("+OK\r\n", c.args == "bye");
    });

    TcpClient client = Connect(simulator_, 1);
    EXPECT_EQ(client.Ask("Whoami"), "+OK Test-1 out\r\n");
    EXPECT_EQ(client.Ask("Put x").rfind("-ERR", 0), 0u);
    // Replacing the client drops the logged-out connection and opens a logged-in one.
    client = LoggedIn(simulator_, 1);
    EXPECT_EQ(client.Ask("Whoami"), "+OK Test-1 in\r\n");
    EXPECT_EQ(client.Ask("Put bye"), "+OK\r\n");
    EXPECT_TRUE(client.WaitClosed(Ms(500)));
    std::string stored;
    // The stored setting is read through WithDeviceState after the connection has closed.
    simulator_.WithDeviceState(1, [&](DeviceState& s) { stored = s.settings["put"]; });
    EXPECT_EQ(stored, "bye");
}

TEST_F(ControlTest, ManyConnectionsAtOnceAndClientsThatLeave)
{
    std::vector<TcpClient> clients;
    // Indices alternate between the devices, so each device gets 8 connections.
    for (int i = 0; i < 16; ++i) clients.push_back(LoggedIn(simulator_, i % 2));
    EXPECT_EQ(simulator_.OpenConnections(0), 8);
    for (std::size_t i = 0; i < clients.size(); ++i) clients[i].Send("Mode\r\n");
    for (TcpClient& client : clients) EXPECT_EQ(client.ReadUntil("\r\n"), "+OK Server Mode\r\n");

    // Destroying clients 0 to 9 closes five connections on each device, leaving 3 and 3.
    clients.erase(clients.begin(), clients.begin() + 10);  // closes 5 on each device
    const Clock::time_point deadline = Clock::now() + Ms(1000);
    // The server notices the closes on its own schedule, so the count is polled for up to a
    // second.
    while (simulator_.OpenConnections(0) + simulator_.OpenConnections(1) != 6 && Clock::now() < deadline) {
        std::this_thread::sleep_for(Ms(10));
    }
    EXPECT_EQ(simulator_.OpenConnections(0), 3);
    EXPECT_EQ(simulator_.OpenConnections(1), 3);
    for (TcpClient& client : clients) EXPECT_EQ(client.Ask("Mode"), "+OK Server Mode\r\n");
}

}  // namespace
}  // namespace quarn::sim

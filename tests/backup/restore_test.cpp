// The restore over a scripted connection: the commands it sends, byte for byte, and where
// it stops.
#include "backup/restore.h"

#include "backup/backup_fixture.h"
#include "support/scripted_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quarn {
namespace {

using testing::Bytes;
using testing::kRichFile;
using testing::Quiet;
using testing::ScriptedConnection;

// Device addresses used as route sources and destinations and as the station.
constexpr const char* kA = "00:11:22:33:44:55";
constexpr const char* kB = "66:77:88:99:AA:BB";
constexpr const char* kC = "00:0B:24:12:34:56";
constexpr const char* kD = "00:0B:24:AA:BB:CC";
constexpr const char* kE = "00:0B:24:DD:EE:FF";

class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh connection. The channel owns it, and the raw pointer is kept so
        // tests can inspect and reprogram it.
        auto scripted = std::make_unique<ScriptedConnection>();
        connection = scripted.get();
        channel.SetConnection(std::move(scripted));
    }

    // Every command is answered "+OK", except that `quiet` (an index into the commands
    // sent) gets no answer and `answer` gets its own reply.
    RestoreResult Replay(const std::string& text, int quiet = -1, int answered = -1, std::string answer = {})
    {
        // Reaction i answers the i-th command sent, so `quiet` and `answered` index commands in
        // sending order.
        for (int i = 0; i < 2000; ++i) {
            if (i == quiet) connection->reactions.push_back({Quiet()});
            else if (i == answered) connection->reactions.push_back({Bytes(answer)});
            else connection->reactions.push_back({Bytes("+OK\r\n")});
        }
        return ReplayProfile(channel, ProfileFile(text));
    }

    // The commands of an otherwise empty file after the mode steps.
    static std::vector<std::string> EmptySteps()
    {
        // These are the 18 commands after the mode step when every value is empty. Their spacing
        // shows where each command's fields are left blank.
        return {"Port ;\r\n",    "prsv ;\r\n",    "kato ;\r\n",    "Rept ;\r\n",       "psist ;\r\n",       "vertex  ;\r\n",
                "station ;\r\n", "rs232   ;\r\n", "btname ;\r\n",  "maxdt ;\r\n",      "linkto ;\r\n",      "scan ;\r\n",
                "secu ;\r\n",    "pair ;\r\n",    "pinq    ;\r\n", "route multi;\r\n", "route manual;\r\n", "mode\r\n"};
    }

    // Console is declared before channel because the channel is built from it, and members are
    // constructed in declaration order.
    Console console;
    CommandChannel channel{console};
    // Non-owning. It stays valid while the channel holds the connection set in SetUp.
    ScriptedConnection* connection = nullptr;
};

TEST_F(RestoreTest, ReplaysTheRichFileAsItsSetCommands)
{
    // Both ROUTE entries with source kA send this same line with both destinations.
    const std::string route = std::string("route add ") + kA + " " + kB + " " + kC + ";\r\n";
    const std::vector<std::string> expected = {
        "serv 10.0.0.5:4001;\r\n",
        "mode client;\r\n",
        "mode Client Mode;\r\n",
        "Port 1001;\r\n",
        "prsv on;\r\n",
        "kato 300 10 3;\r\n",
        "bind 00:11:22:33:44:55 1000;\r\n",
        "bind printer 2000;\r\n",
        "Serv 192.168.0.2:4001 00:0B:24:12:34:56;\r\n",
        "Serv 192.168.0.3:4002 Phone;\r\n",
        "Rept 3000 ms;\r\n",
        "psist off;\r\n",
        "vertex 4100  5;\r\n",
        "station 00:0B:24:AA:BB:CC;\r\n",
        "rs232 9600 7E2 xonoff;\r\n",
        "btname Quarn-Lab;\r\n",
        "maxdt 7;\r\n",
        "linkto  20 sec;\r\n",
        "scan inquiry page;\r\n",
        "secu high;\r\n",
        "pair on;\r\n",
        "pinq On 10 5 0x9E8B33;\r\n",
        "route multi;\r\n",
        "route manual;\r\n",
        route,
        route,
        std::string("route add ") + kB + " " + kA + ";\r\n",
        "mode\r\n",
    };
    const RestoreResult result = Replay(kRichFile);
    EXPECT_EQ(result.status, RestoreResult::Status::Done) << result.Describe();
    EXPECT_EQ(connection->sent, expected);
    // commandsSent counts exactly the commands that went out.
    EXPECT_EQ(result.commandsSent, expected.size());
    // Serv entries stored under the device's indices 3 and 5 are restored, and said so.
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0], "SERV: 2 entries restored under the keys 3 5 (SUM 2)");
    // Every wait is either a zero-length poll or a full kRestoreCommandTimeout wait.
    for (const int wait : connection->waits) EXPECT_TRUE(wait == 0 || wait == kRestoreCommandTimeout) << wait;
}

TEST_F(RestoreTest, ModeStepsFollowTheStoredMode)
{
    struct Case {
        std::string file;
        std::vector<std::string> modeCommands;
        // Most cases expect the empty station command. The repeater case sends its stored station
        // here as well.
        std::string station = "station ;\r\n";  // step 9 sends the station in every mode
    };
    const Case cases[] = {
        {"[MODE]\r\nMode=Server Mode\r\n\r\n", {"mode Server Mode;\r\n"}},
        {"[MODE]\r\nMode=Serial Hub Mode\r\n\r\n", {"mode hub;\r\n"}},
        {"[MODE]\r\nMode=Client Mode\r\n\r\n[SERV]\r\nClient Server=10.0.0.5:4001\r\n",
         {"serv 10.0.0.5:4001;\r\n", "mode client;\r\n", "mode Client Mode;\r\n"}},
        {"[MODE]\r\nMode=Repeater Mode\r\n[STATION]\r\nStation=00:0B:24:AA:BB:CC\r\n",
         {"station 00:0B:24:AA:BB:CC;\r\n", "mode repeater;\r\n", "mode Repeater Mode;\r\n"},
         "station 00:0B:24:AA:BB:CC;\r\n"},
        {"[MODE]\r\nMode=RS232 Mode\r\n", {"mode RS232;\r\n", "mode RS232 Mode;\r\n"}},
        {"[MODE]\r\nMode=client mode\r\n", {"mode client mode;\r\n"}},  // exact case only
        {"", {"mode ;\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        connection->sent.clear();
        connection->reactions.clear();
        EXPECT_EQ(Replay(c.file).status, RestoreResult::Status::Done);
        std::vector<std::string> expected = c.modeCommands;
        // Builds the expected list by swapping the station step for the case's own station
        // command.
        for (const std::string& command : EmptySteps()) expected.push_back(command == "station ;\r\n" ? c.station : command);
        EXPECT_EQ(connection->sent, expected);
    }
}

TEST_F(RestoreTest, Rs232ModeRefusedShows184AndStops)
{
    // Index 0 is the first command, "mode RS232;", which gets the error reply instead of "+OK".
    const RestoreResult result = Replay("[MODE]\r\nMode=RS232 Mode\r\n", -1, 0, "-ERR Console mode\r\n");
    EXPECT_EQ(result.status, RestoreResult::Status::Rs232Refused);
    EXPECT_EQ(result.message, 184);
    EXPECT_FALSE(result.postTimeout);
    // Nothing is sent after the refused command.
    EXPECT_EQ(connection->sent, std::vector<std::string>{"mode RS232;\r\n"});
}

TEST_F(RestoreTest, AnEmptyReplyEndsTheRestoreWith183)
{
    struct Case {
        std::string file;
        int quiet;
        std::string lastSent;
        bool posted;
    };
    const std::string routes = std::string("[ROUTE]\r\n0From=") + kA + "\r\n0To=" + kB + "\r\nSUM=1\r\n";
    // Counting for the empty file: "mode ;" is command 0 and "Port ;" is 1. For BIND, the bind
    // follows "Port", "prsv" and "kato", so it is 4. For ROUTE, "route add" follows the 18 steps
    // from "mode ;" to "route manual;", so it is 18.
    const Case cases[] = {
        {"[MODE]\r\nMode=RS232 Mode\r\n", 0, "mode RS232;\r\n", true},
        {"", 1, "Port ;\r\n", true},
        {"[BIND]\r\n0Name=printer\r\n0Port=2000\r\nSUM=1\r\n", 4, "bind printer 2000;\r\n", true},
        {routes, 18, std::string("route add ") + kA + " " + kB + ";\r\n", false},  // no post after "route add"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastSent);
        connection->sent.clear();
        connection->reactions.clear();
        const RestoreResult result = Replay(c.file, c.quiet);
        EXPECT_EQ(result.status, RestoreResult::Status::TimedOut);
        EXPECT_EQ(result.message, 183);
        EXPECT_EQ(result.postTimeout, c.posted);
        // The last command sent is the unanswered one, so the restore stops without sending more.
        ASSERT_EQ(connection->sent.size(), static_cast<std::size_t>(c.quiet) + 1);
        EXPECT_EQ(connection->sent.back(), c.lastSent);
    }
}

TEST_F(RestoreTest, NoAnswerAtTheLastStepsIsATimeOutLikeAnyOther)
{
    // "route multi;", "route manual;" and "mode" are the last three of the 19 commands.
    for (const int quiet : {16, 17, 18}) {
        SCOPED_TRACE(quiet);
        connection->sent.clear();
        connection->reactions.clear();
        const RestoreResult result = Replay("", quiet);
        EXPECT_EQ(result.status, RestoreResult::Status::TimedOut);
        EXPECT_EQ(result.message, 183);
        EXPECT_TRUE(result.postTimeout);
        EXPECT_EQ(connection->sent.size(), static_cast<std::size_t>(quiet) + 1);
    }
}

TEST_F(RestoreTest, AConnectionLostDuringACommandEndsTheRestore)
{
    // "mode Server Mode;" is answered. "Port ;" gets a partial reply, then the peer closes.
    connection->reactions = {{Bytes("+OK\r\n")}, {Bytes("+O"), testing::PeerCloses()}};
    const RestoreResult result = ReplayProfile(channel, ProfileFile("[MODE]\r\nMode=Server Mode\r\n"));
    EXPECT_EQ(result.status, RestoreResult::Status::TimedOut);
    EXPECT_TRUE(result.connectionLost);
    // `command` names the command that was in flight when the connection dropped.
    EXPECT_EQ(result.command, "Port ;\r\n");
    EXPECT_EQ(connection->sent.size(), 2u);
}

TEST_F(RestoreTest, ASumBeyondTheEntriesPresentSendsOnlyThoseAndSaysSo)
{
    struct Case {
        std::string file;
        std::vector<std::string> sent;  // the bind and route add commands
        std::string note;
    };
    const std::string route = std::string("0From=") + kA + "\r\n0To=" + kB + "\r\n";
    // Case 2: "2name" matches index 2 ignoring case, and its missing Port leaves the field blank.
    // Case 3: keys whose index has a leading zero or trailing letters are not entries. The last
    // case has a SUM below the entries present, so only the first is sent and no note is made.
    const Case cases[] = {
        {"[BIND]\r\n0Name=a\r\n0Port=1000\r\n1Name=b\r\n1Port=2000\r\nSUM=999999999\r\n",
         {"bind a 1000;\r\n", "bind b 2000;\r\n"},
         "BIND: SUM is 999999999, but the section holds 2 of those entries; only those are restored."},
        {"[BIND]\r\n0Name=a\r\n0Port=1000\r\n2name=c\r\nSUM=3\r\n",
         {"bind a 1000;\r\n", "bind c ;\r\n"},
         "BIND: SUM is 3, but the section holds 2 of those entries; only those are restored."},
        {"[BIND]\r\n0Name=a\r\n00Name=x\r\n01Port=y\r\n1xName=z\r\nSUM=2\r\n",
         {"bind a ;\r\n"},
         "BIND: SUM is 2, but the section holds 1 of those entries; only those are restored."},
        {"[ROUTE]\r\n" + route + "SUM=999999999\r\n",
         {std::string("route add ") + kA + " " + kB + ";\r\n"},
         "ROUTE: SUM is 999999999, but the section holds 1 of those entries; only those are restored."},
        {"[BIND]\r\n0Name=a\r\n0Port=1000\r\n1Name=b\r\nSUM=1\r\n", {"bind a 1000;\r\n"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        connection->sent.clear();
        connection->reactions.clear();
        std::string echoed;
        // Collects everything written to the console, so the note can be checked there too.
        console.onAppend = [&echoed](std::string_view text) { echoed += text; };
        const RestoreResult result = Replay(c.file);
        EXPECT_EQ(result.status, RestoreResult::Status::Done);
        std::vector<std::string> sent;
        for (const std::string& line : connection->sent) {
            // An rfind at position 0 is a prefix test: only bind and route add lines are kept.
            if (line.rfind("bind ", 0) == 0 || line.rfind("route add ", 0) == 0) sent.push_back(line);
        }
        EXPECT_EQ(sent, c.sent);
        if (c.note.empty()) {
            EXPECT_TRUE(result.notes.empty());
        } else {
            EXPECT_EQ(result.notes, std::vector<std::string>{c.note});
            EXPECT_NE(echoed.find(c.note + "\r\n"), std::string::npos) << "said on the console";
        }
    }
}

TEST_F(RestoreTest, FiftyThousandServEntriesAreCollectedInLinearTime)
{
    std::string file = "[SERV]\r\n";
    for (int i = 0; i < 50000; ++i) {
        const std::string index = std::to_string(i);
        file += index + "Name=n\r\n" + index + "Server=s\r\n";
    }
    file += "SUM=50000\r\n";
    const ProfileFile profile(file);
    // The device stops answering at the first Serv command, so only the collection and
    // one command are timed.
    connection->reactions.assign(5, {Bytes("+OK\r\n")});
    const auto start = std::chrono::steady_clock::now();
    const RestoreResult result = ReplayProfile(channel, profile);
    // Tens of milliseconds; searching the entries collected so far for each key took 47 s
    // for twice as many.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Every Serv command here reads the same, "Serv s n;", whichever entry the restore stopped at.
    EXPECT_EQ(result.command, "Serv s n;\r\n");
}

TEST_F(RestoreTest, ListCountsAndLongValues)
{
    struct Case {
        std::string sum;
        std::size_t binds;
    };
    // SUM is read from its leading digits: "2x" counts as 2, while "abc", "" and "0" count as
    // none.
    const Case cases[] = {{"2\r\n", 2}, {"2", 2}, {"2x", 2}, {"abc", 0}, {"", 0}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        connection->sent.clear();
        connection->reactions.clear();
        Replay("[BIND]\r\n0Name=a\r\n0Port=1000\r\n1Name=b\r\n1Port=2000\r\nSUM=" + c.sum + "\r\n");
        std::size_t binds = 0;
        for (const std::string& line : connection->sent) binds += line.rfind("bind ", 0) == 0;
        EXPECT_EQ(binds, c.binds);
    }
    EXPECT_EQ(ListCount("12abc"), 12u);
    // A leading blank is not a digit, so the count is 0.
    EXPECT_EQ(ListCount(" 1"), 0u);

    connection->sent.clear();
    connection->reactions.clear();
    const std::string sixty(60, 'n');
    Replay("[BTNAME]\r\nBtname=" + sixty + "\r\n");
    // Index 9 is the btname step (counting "mode ;" as 0), and the value is cut to 49 characters.
    EXPECT_EQ(connection->sent[9], "btname " + sixty.substr(0, 49) + ";\r\n");
}

TEST_F(RestoreTest, EachRouteEntrySendsEveryDestinationOfItsSource)
{
    // Entries 0 and 1 share source kA, so each sends "route add kA kB kC". Entry 2 sends its own
    // pair.
    const std::string file = std::string("[ROUTE]\r\n0From=") + kA + "\r\n0To=" + kB + "\r\n1From=" + kA + "\r\n1To=" + kC +
                             "\r\n2From=" + kD + "\r\n2To=" + kE + "\r\nSUM=3\r\n";
    Replay(file);
    // The last six commands: the two route steps, the three adds and the closing mode.
    const std::vector<std::string> tail(connection->sent.end() - 6, connection->sent.end());
    const std::string fromA = std::string("route add ") + kA + " " + kB + " " + kC + ";\r\n";
    EXPECT_EQ(tail, (std::vector<std::string>{"route multi;\r\n", "route manual;\r\n", fromA, fromA,
                                              std::string("route add ") + kD + " " + kE + ";\r\n", "mode\r\n"}));
}

TEST_F(RestoreTest, ARouteCountAboveFiveHundredUsesTheFirstFiveHundredAndSaysSo)
{
    std::string file = "[ROUTE]\r\n";
    for (int i = 0; i < 501; ++i) {
        char from[32];
        // Gives each entry a distinct source built from i; for example, i = 300 gives
        // 00:00:00:00:01:2C.
        std::snprintf(from, sizeof from, "00:00:00:00:%02X:%02X", i / 256, i % 256);
        file += std::to_string(i) + "From=" + from + "\r\n" + std::to_string(i) + "To=" + kB + "\r\n";
    }
    file += "SUM=501\r\n";
    std::string echoed;  // the console empties itself past 500 lines
    console.onAppend = [&echoed](std::string_view text) { echoed += text; };
    const RestoreResult result = Replay(file);
    std::size_t adds = 0;
    for (const std::string& line : connection->sent) adds += line.rfind("route add ", 0) == 0;
    EXPECT_EQ(adds, 500u);
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0], "ROUTE holds 501 entries; only the first 500 are restored.");
    // The note reaches the console after a reply and before "route multi;" is sent.
    EXPECT_NE(echoed.find("+OK\r\n" + result.notes[0] + "\r\nroute multi;\r\n"), std::string::npos);
}

TEST_F(RestoreTest, ServEntriesAreReadUnderTheKeysInTheSection)
{
    Replay(
        "[SERV]\r\n0Name=Laptop\r\n0Server=192.168.0.9:4009\r\n1Name=Phone\r\n1Server=192.168.0.3:4002\r\n"
        "Client Server=10.0.0.5:4001\r\n\r\nSUM=2\r\n\r\n");
    // Commands 4 and 5 are the two Serv entries, after "mode ;", "Port", "prsv" and "kato".
    const std::vector<std::string> serv(connection->sent.begin() + 4, connection->sent.begin() + 6);
    EXPECT_EQ(serv, (std::vector<std::string>{"Serv 192.168.0.9:4009 Laptop;\r\n", "Serv 192.168.0.3:4002 Phone;\r\n"}));
    EXPECT_EQ(connection->sent[6], "Rept ;\r\n");
}

TEST_F(RestoreTest, TheListCheckRefusesWhileABluetoothSerialConnectionIsActive)
{
    const auto path = std::filesystem::temp_directory_path() / ("quarn-restore-" + std::to_string(::getpid()) + ".qcf");
    std::ofstream(path, std::ios::binary) << "[MODE]\r\nMode=Server Mode\r\n";
    struct Case {
        std::vector<testing::Step> reaction;
        bool allowed;
    };
    // The first reaction answers "list": a listed connection, an error or silence all refuse the
    // restore, and only a plain "+OK" allows it.
    const Case cases[] = {
        {{Bytes("0|00:11:22:33:44:55|...\r\n+OK\r\n")}, false},
        {{Bytes("-ERR Busy\r\n")}, false},
        {{Quiet()}, false},  // no answer: the window shows 185 too, quarnctl says "no answer"
        {{Bytes("+OK\r\n")}, true},
    };
    for (const Case& c : cases) {
        connection->sent.clear();
        connection->reactions.clear();
        connection->reactions.push_back({c.reaction.begin(), c.reaction.end()});
        for (int i = 0; i < 30; ++i) connection->reactions.push_back({Bytes("+OK\r\n")});
        const RestoreResult result = Restore(channel, path.string());
        EXPECT_EQ(connection->sent.front(), "list\r\n");
        // The wait for the list reply uses kRestoreCheckTimeout.
        EXPECT_EQ(connection->waits.at(1), kRestoreCheckTimeout);
        connection->waits.clear();
        if (c.allowed) {
            EXPECT_EQ(result.status, RestoreResult::Status::Done);
            EXPECT_EQ(connection->sent.at(1), "mode Server Mode;\r\n");
        } else {
            // Silence gives ListUnanswered. A listed connection or an error gives Connected.
            EXPECT_EQ(result.status, c.reaction.front().kind == testing::Step::Quiet ? RestoreResult::Status::ListUnanswered
                                                                                     : RestoreResult::Status::Connected);
            EXPECT_EQ(result.message, 185);
            EXPECT_TRUE(result.disableRestore);
            EXPECT_FALSE(result.postTimeout);
            // Only "list" was sent, so nothing on the device was changed.
            EXPECT_EQ(connection->sent.size(), 1u);
        }
    }
    std::filesystem::remove(path);
}

TEST_F(RestoreTest, AFileThatIsNotARestorableConfigurationIsRefusedBeforeAnythingIsSet)
{
    using namespace std::string_literals;
    const auto directory = std::filesystem::temp_directory_path() / ("quarn-restore-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    struct Case {
        const char* name;
        std::string text;
        const char* why;  // empty: restorable
    };
    const Case cases[] = {
        {"empty", "", "none of the 19 sections"},
        {"binary", "\0\xff\x80\x01[\n\0=\x7f"s, "none of the 19 sections"},
        {"other sections", "[General]\r\nMode=Server Mode\r\n", "none of the 19 sections"},
        {"line feeds", std::string(100000, '\n'), "none of the 19 sections"},
        {"carriage return in a value", "[BTNAME]\r\nBtname=Lab\rmode hub;\r\n", "BTNAME/Btname holds a carriage return"},
        {"zero byte in a value", "[BIND]\r\n0Name=a\0b\r\nSUM=1\r\n"s, "BIND/0Name holds"},
        {"one section", "[PORT]\r\nPort=1001\r\n", ""},
        {"carriage return beyond what is read", "[BTNAME]\r\nBtname=" + std::string(49, 'n') + "\rx\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = directory / "file.qcf";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        connection->sent.clear();
        connection->reactions.assign(30, {Bytes("+OK\r\n")});
        const RestoreResult result = Restore(channel, path.string());
        // An empty `why` marks a file that must restore.
        if (*c.why == '\0') {
            EXPECT_EQ(result.status, RestoreResult::Status::Done) << result.error;
            continue;
        }
        EXPECT_EQ(result.status, RestoreResult::Status::FileFailed);
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
        // A refused file stops the restore after the list check and before any setting command.
        EXPECT_EQ(connection->sent, std::vector<std::string>{"list\r\n"});
    }
    std::string error;
    // Unlike ProfileFile::Load, which treats a missing file as empty, LoadConfigurationFile
    // reports it as an error.
    EXPECT_FALSE(LoadConfigurationFile((directory / "missing.qcf").string(), error));
    EXPECT_NE(error.find("no configuration file"), std::string::npos) << error;
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace quarn

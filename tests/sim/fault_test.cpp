/*
 * Tests faults set per device and per command word with SetFault. Delay, Split, NoReply, Close,
 * Reset, Stale, Garbage, Answer and Oversized each change how, or whether, a reply is sent, while
 * the command itself still runs. Times(n) limits a fault to its next n matching lines. A fault on
 * the empty word catches every line, an exact word takes precedence over it, and kAllDevices
 * applies a fault to every device. Timings are taken on the client with Clock, so their bounds
 * leave room for a slow machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sim/simulator.h"
#include "sim_test_support.h"

namespace quarn::sim {
namespace {

using namespace testing;

constexpr int kFirstOctet = 30;
// What "Mode" returns while a device is in its starting mode.
constexpr const char* kModeReply = "+OK Server Mode\r\n";

// Whole milliseconds between two client-side time points.
Ms Since(Clock::time_point start, Clock::time_point at) { return std::chrono::duration_cast<Ms>(at - start); }

class FaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) simulator_.AddDevice(TestDevice(i, kFirstOctet));
        simulator_.Start();
    }

    Simulator simulator_{TestOptions()};
};

TEST_F(FaultTest, DelayHoldsOnlyThatReply)
{
    simulator_.SetFault(0, "Mode", Fault::Delay(Ms(600)));
    TcpClient delayed = LoggedIn(simulator_, 0);
    TcpClient sameDevice = LoggedIn(simulator_, 0);
    TcpClient otherDevice = LoggedIn(simulator_, 1);

    const Clock::time_point start = Clock::now();
    delayed.Send("Mode\r\n");
    EXPECT_EQ(otherDevice.Ask("Mode", Ms(300)), kModeReply);
    EXPECT_EQ(sameDevice.Ask("help", Ms(300)).rfind(simulator_.Device(0).commandList, 0), 0u);
    EXPECT_EQ(Probe(simulator_.Device(0).ipAddress, simulator_.DiscoveryPort(), {DiscoveryRequest()}, Ms(200)).size(), 1u);
    // The other device, a second connection to the same device, and discovery were all answered
    // well before the 600 ms delay ran out.
    EXPECT_LT(Since(start, Clock::now()), Ms(550));
    // The delayed reply has not started to arrive early.
    EXPECT_EQ(delayed.ReadFor(Ms(50)), "");

    EXPECT_EQ(delayed.ReadUntil("\r\n", Ms(1000)), kModeReply);
    // The 590 ms bound leaves a little slack under 600.
    EXPECT_GE(Since(start, Clock::now()), Ms(590));
}

TEST_F(FaultTest, SplitReplyArrivesInPiecesWithTheGaps)
{
    // Split offsets 2 and 6 cut the reply into "+O", "K Se" and the rest. The gaps given here are
    // replaced below.
    Fault split = Fault::Split({2, 6}, Ms(0));
    // Gaps long enough that a busy machine still reads the pieces apart.
    split.gaps = {Ms(300), Ms(450)};
    simulator_.SetFault(0, "Mode", split);
    TcpClient client = LoggedIn(simulator_, 0);

    client.Send("Mode\r\n");
    const std::vector<TcpClient::Chunk> chunks = client.ReadChunksUntil("\r\n", Ms(1500));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].bytes, "+O");
    EXPECT_EQ(chunks[1].bytes, "K Se");
    EXPECT_EQ(chunks[2].bytes, "rver Mode\r\n");
    // Arrival times are read on the client, which a loaded machine may wake late for one
    // piece and on time for the next; the pieces still come well apart.
    EXPECT_GE(Since(chunks[0].at, chunks[1].at), Ms(180));
    // Both bounds stay well under their gaps: 180 ms against 300 ms and 270 ms against 450 ms.
    EXPECT_GE(Since(chunks[1].at, chunks[2].at), Ms(270));
}

TEST_F(FaultTest, NoReplyForTheCountedCommandsOnly)
{
    // Times(2) silences the next two "Mode" lines. The third is answered with "Client Mode", which
    // shows that "mode client" ran in between.
    simulator_.SetFault(0, "Mode", Fault::NoReply().Times(2));
    TcpClient client = LoggedIn(simulator_, 0);
    client.Send("Mode\r\nmode client\r\n");
    EXPECT_EQ(client.ReadFor(Ms(200)), "+OK\r\n");  // "mode" is another word
    client.Send("Mode\r\n");
    EXPECT_EQ(client.ReadFor(Ms(200)), "");
    EXPECT_EQ(client.Ask("Mode"), "+OK Client Mode\r\n");
    // Lines whose replies were silenced are still recorded.
    EXPECT_EQ(simulator_.ReceivedCommands(0).back(), "Mode");
}

TEST_F(FaultTest, TheCommandRunsEvenWhenItsReplyIsLost)
{
    simulator_.SetFault(0, "mode", Fault::NoReply());
    TcpClient client = LoggedIn(simulator_, 0);
    client.Send("mode vertex\r\n");
    // Replies keep their order: the next command's reply is the first thing to come.
    EXPECT_EQ(client.Ask("Mode"), "+OK Vertex Mode\r\n");
    EXPECT_EQ(simulator_.Mode(0), "Vertex Mode");
}

TEST_F(FaultTest, CloseInsteadOfReplying)
{
    simulator_.SetFault(0, "Mode", Fault::Close());
    TcpClient client = LoggedIn(simulator_, 0);
    client.Send("Mode\r\n");
    EXPECT_TRUE(client.WaitClosed(Ms(500)));
    const Clock::time_point deadline = Clock::now() + Ms(500);
    // The server drops the connection on its own schedule, so the count is polled.
    while (simulator_.OpenConnections(0) != 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(Ms(10));
    }
    EXPECT_EQ(simulator_.OpenConnections(0), 0);
    EXPECT_EQ(LoggedIn(simulator_, 0).Ask("help").rfind("HELP", 0), 0u);  // the device lives on
}

TEST_F(FaultTest, CloseOrResetAfterPartOfTheReply)
{
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "close");
        // The argument 2 sends two bytes before closing or resetting the connection.
        simulator_.SetFault(0, "Mode", reset ? Fault::Reset(2) : Fault::Close(2));
        TcpClient client = LoggedIn(simulator_, 0);
        client.Send("Mode\r\n");
        EXPECT_EQ(client.ReadFor(Ms(300)), "+O");
        EXPECT_TRUE(client.PeerClosed());
        EXPECT_EQ(client.PeerReset(), reset);
    }
}

TEST_F(FaultTest, StaleBytesFollowTheReplyWithoutDelayingTheNext)
{
    // The stale bytes follow 700 ms after the reply, for one "Mode" only.
    simulator_.SetFault(0, "Mode", Fault::Stale("+OK stale\r\n", Ms(700)).Times(1));
    TcpClient client = LoggedIn(simulator_, 0);
    EXPECT_EQ(client.Ask("Mode"), kModeReply);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(client.Ask("Mode", Ms(400)), kModeReply);
    // The next reply comes within 400 ms, so the pending stale bytes do not hold it back.
    EXPECT_LT(Since(start, Clock::now()), Ms(400));
    EXPECT_EQ(client.ReadUntil("stale\r\n", Ms(1000)), "+OK stale\r\n");
    // The stale line is sent once and nothing else follows it.
    EXPECT_EQ(client.ReadFor(Ms(100)), "");
}

TEST_F(FaultTest, GarbageReplacesTheReply)
{
    simulator_.SetFault(0, "Mode", Fault::Garbage(100));
    TcpClient client = LoggedIn(simulator_, 0);
    client.Send("Mode\r\n");
    const std::string garbage = client.ReadFor(Ms(200));
    // 100 bytes that include a zero byte and 0xFF but neither reply marker.
    EXPECT_EQ(garbage.size(), 100u);
    EXPECT_NE(garbage.find('\0'), std::string::npos);
    EXPECT_NE(garbage.find('\xFF'), std::string::npos);
    EXPECT_EQ(garbage.find("+OK"), std::string::npos);
    EXPECT_EQ(garbage.find("-ERR"), std::string::npos);
}

TEST_F(FaultTest, AnswerReplacesTheReplyByItsBytesAndTheCommandStillRuns)
{
    // The answers include a truncated listing, so whatever bytes are given are sent as they are.
    const std::string bytes[] = {"+OK bound\r\n", "-ERR\r\n", "0|Phone||1002\r\n1|Tab||10", "+OK\r\n"};
    for (const std::string& answer : bytes) {
        SCOPED_TRACE(answer);
        simulator_.SetFault(0, "Vertex", Fault::Answer(answer).Times(1));
        TcpClient client = LoggedIn(simulator_, 0);
        client.Send("Vertex 2000 1\r\n");
        EXPECT_EQ(client.ReadFor(Ms(200)), answer);
        // The query shows the new values, so the set command ran although its reply was replaced.
        EXPECT_EQ(client.Ask("Vertex"), "+OK PORT 2000 MAX 1\r\n");
    }
}

TEST_F(FaultTest, OversizedReplyEndsInItsMarker)
{
    struct Case {
        Fault fault;
        std::size_t size;
        std::string ending;
    };
    const Case cases[] = {
        {Fault::Oversized(), 60000, "+OK\r\n"},
        {Fault::Oversized(1000, "-ERR Too long\r\n"), 1000, "-ERR Too long\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        simulator_.SetFault(0, "help", c.fault);
        TcpClient client = LoggedIn(simulator_, 0);
        client.Send("help\r\n");
        const std::string reply = client.ReadUntil(c.ending, Ms(1000));
        EXPECT_EQ(reply.size(), c.size);
        EXPECT_TRUE(reply.ends_with(c.ending));
        // The marker's first three bytes occur only at the end, so the filler cannot be mistaken
        // for a reply end.
        EXPECT_EQ(reply.find(c.ending.substr(0, 3)), c.size - c.ending.size());
    }
}

TEST_F(FaultTest, GreetingCanBeSplitOrWithheld)
{
    // kGreetingWord aims the fault at the greeting: a cut after 10 bytes with a 200 ms gap, for
    // one connection.
    simulator_.SetFault(0, std::string(kGreetingWord), Fault::Split({10}, Ms(200)).Times(1));
    {
        TcpClient client(simulator_.Device(0).ipAddress, simulator_.ControlPort(0));
        const auto chunks = client.ReadChunksUntil("\r\n", Ms(1000));
        ASSERT_EQ(chunks.size(), 2u);
        EXPECT_EQ(chunks[0].bytes, "Welcome to");
        EXPECT_EQ(chunks[1].bytes, " Velmo-Dask\r\n");
        EXPECT_GE(Since(chunks[0].at, chunks[1].at), Ms(120));
    }
    simulator_.SetFault(0, std::string(kGreetingWord), Fault::NoReply());
    TcpClient client(simulator_.Device(0).ipAddress, simulator_.ControlPort(0));
    // The greeting is withheld, yet the connection still takes commands.
    EXPECT_EQ(client.ReadFor(Ms(150)), "");
    EXPECT_EQ(client.Ask("User admin"), "+OK Password required\r\n");
}

TEST_F(FaultTest, ExactWordBeatsEveryCommandAndDevicesAreSeparate)
{
    // The empty word catches every line on device 0, including "User" and "Pass", but the exact
    // "Mode" fault, Delay(0), takes its place for that word.
    simulator_.SetFault(0, "", Fault::NoReply());
    simulator_.SetFault(0, "Mode", Fault::Delay(Ms(0)));
    TcpClient other = LoggedIn(simulator_, 1);  // device 1 has no fault
    TcpClient client = Connect(simulator_, 0);
    client.Send("User admin\r\nPass secret\r\nMode\r\n");
    // Only the "Mode" reply arrives: the login replies were dropped, even though the login itself
    // succeeded.
    EXPECT_EQ(client.ReadFor(Ms(200)), kModeReply);
    EXPECT_EQ(other.Ask("help").rfind("HELP", 0), 0u);

    simulator_.ClearFaults();
    simulator_.SetFault(kAllDevices, "help", Fault::NoReply());
    other.Send("help\r\n");
    client.Send("help\r\n");
    EXPECT_EQ(other.ReadFor(Ms(150)), "");
    // The shorter wait is enough because 150 ms have already passed.
    EXPECT_EQ(client.ReadFor(Ms(50)), "");
    // The "Mode" reply comes first, so the two help replies were dropped rather than delayed.
    EXPECT_EQ(client.Ask("Mode"), kModeReply);
}

}  // namespace
}  // namespace quarn::sim

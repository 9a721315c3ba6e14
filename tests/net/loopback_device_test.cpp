// The channel, the login and discovery over real loopback sockets against the simulator.
#include "net/command_channel.h"
#include "net/discovery_socket.h"
#include "net/login.h"
#include "net/tcp_connection.h"
#include "sim/simulator.h"
#include "support/sim_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace quarn {
namespace {

using namespace std::chrono_literals;
using sim::Fault;

// Waits, at most about a second, until done() holds; returns whether it did.
template <typename Done>
bool WaitUntil(Done done)
{
    // Polls every 5 ms for up to 1500 ms; a condition that already holds returns true at once
    // without sleeping.
    const auto deadline = std::chrono::steady_clock::now() + 1500ms;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class LoopbackDeviceTest : public ::testing::Test {
protected:
    // A connection to device 0, logged in unless told otherwise.
    void Connect(bool logIn = true, const std::string& password = testing::kSimPassword)
    {
        std::string error;
        // The control port of device 0 is taken from the simulator rather than fixed; a failed
        // connect fills error, which the assertion prints.
        auto connection = TcpConnection::Connect("127.0.0.2", simulator.ControlPort(0), &error);
        ASSERT_TRUE(connection) << error;
        channel.SetConnection(std::move(connection));
        // With logIn false the greeting is left unread, so a test can act on the connection before
        // calling DoLogin itself.
        if (logIn) {
            ASSERT_EQ(DoLogin(channel, "admin", password), LoginOutcome::Accepted);
        }
    }

    // devices is declared before simulator, so it is constructed before that reference is bound to
    // its simulator.
    testing::SimulatedDevices devices{2, 2};
    sim::Simulator& simulator = devices.simulator;
    Console console;
    // channel echoes into console, which is declared just before it and so is constructed first.
    CommandChannel channel{console};
};

TEST_F(LoopbackDeviceTest, LoginEchoesBothExchangesAndAWrongPasswordIsRefused)
{
    Connect();
    EXPECT_EQ(console.Text(), "User admin\r\n+OK Password required\r\nPass ********\r\n+OK User Authenticated\r\n");

    channel.CloseConnection();
    Connect(false);
    // Same user on a fresh connection; only the password differs from the simulator's, and the
    // login ends Refused.
    EXPECT_EQ(DoLogin(channel, "admin", "nimda"), LoginOutcome::Refused);
}

TEST_F(LoopbackDeviceTest, GreetingTailInTransitMakesTheLoginFail)
{
    // The greeting's second half arrives just after "User " went out, in front of the
    // first answer, which then is not exactly the expected line.
    simulator.SetFault(0, std::string(sim::kGreetingWord), Fault::Split({8}, 300ms));
    Connect(false);
    // Blocking until the first part of the split greeting arrives lets DoLogin begin before the
    // delayed remainder comes in.
    channel.GetConnection()->WaitReadable(-1);
    EXPECT_EQ(DoLogin(channel, "admin", testing::kSimPassword), LoginOutcome::Refused);
}

TEST_F(LoopbackDeviceTest, SplitDelayedAndStaleRepliesOverTcp)
{
    Connect();
    simulator.SetFault(0, "Mode", Fault::Split({1, 2}, 150ms).Times(1));
    // With the reply split as the fault sets, SendCommand still returns it as one string.
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 1), "+OK Server Mode\r\n") << "split inside the marker";

    simulator.SetFault(0, "Mode", Fault::Stale("+OK stale\r\n", 50ms).Times(1));
    // The stale line is not part of this result; the readability check below shows it arrived
    // afterwards.
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 1), "+OK Server Mode\r\n");
    ASSERT_EQ(channel.GetConnection()->WaitReadable(1), WaitResult::Readable) << "the stale bytes came";
    // Clearing the console makes the next echo show the order of events: the drain before "Mode"
    // echoes the stale line first, then the command and its answer.
    console.Clear();
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 1), "+OK Server Mode\r\n");
    EXPECT_EQ(console.Text(), "+OK stale\r\nMode\r\n+OK Server Mode\r\n");

    simulator.SetFault(0, "Mode", Fault::NoReply().Times(1));
    // Timed from here, a command that gets no reply must return "" within one quiet interval, well
    // under the 1900 ms bound.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 1), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1900ms) << "one quiet interval, not ten";
}

TEST_F(LoopbackDeviceTest, OversizedAndGarbageRepliesAreTakenWhole)
{
    Connect();
    simulator.SetFault(0, "Mode", Fault::Oversized(60000).Times(1));
    const std::string big = channel.SendCommand("Mode\r\n", 1);
    EXPECT_GE(big.size(), 50000u) << "joined from more than one receive";
    EXPECT_LE(big.size(), 60000u);

    simulator.SetFault(0, "Mode", Fault::Garbage(64).Times(1));
    // A 64-byte garbage reply comes back at exactly its full length, just as the oversized reply
    // above was joined rather than cut at a line.
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 1).size(), 64u);
    // ClearFaults returns device 0 to normal answers, which the last command confirms.
    simulator.ClearFaults();
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 1), "+OK Server Mode\r\n");
}

TEST_F(LoopbackDeviceTest, PeerCloseIsSeenWithoutTakingPendingBytes)
{
    Connect();
    EXPECT_FALSE(channel.GetConnection()->PeerClosed());
    // The device answers Mode, then closes instead of answering help: its answer to Mode
    // is still unread when the close is noticed, and the next drain echoes it.
    simulator.SetFault(0, "help", Fault::Close());
    // SendAll bypasses SendCommand, so nothing is drained here, and the answer to Mode stays
    // buffered when the close arrives.
    channel.GetConnection()->SendAll("Mode\r\nhelp\r\n");
    EXPECT_TRUE(WaitUntil([this] { return channel.GetConnection()->PeerClosed(); }));
    console.Clear();
    // On a closed connection SendCommand returns "" after the drain has echoed the leftover Mode
    // answer and the command itself.
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 1), "");
    EXPECT_EQ(console.Text(), "+OK Server Mode\r\nMode\r\n");
}

TEST_F(LoopbackDeviceTest, CommandListComesFromHelp)
{
    Connect();
    // The list comes from the device's help answer; SupportsCommand then matches names in it, and
    // the stored list holds no line ends.
    channel.LoadCommandList();
    EXPECT_TRUE(channel.SupportsCommand("prsv"));
    EXPECT_TRUE(channel.SupportsCommand("Repeater"));
    EXPECT_EQ(channel.CommandList().find_first_of("\r\n"), std::string::npos);
}

TEST_F(LoopbackDeviceTest, SearchCollectsOneRowPerDeviceAndProbeReachesOne)
{
    DiscoverySocket socket;
    ASSERT_TRUE(socket.Open());
    ASSERT_TRUE(socket.SetDestination("127.255.255.255", simulator.DiscoveryPort()));
    ASSERT_TRUE(socket.EnableBroadcast());
    ASSERT_TRUE(socket.SendRequest());
    int errors = 0;
    const auto start = std::chrono::steady_clock::now();
    // The callback counts errors while collecting. The bounds around this call check that
    // collecting lasts at least 1000 ms and less than 2100 ms.
    auto found = CollectReplies(socket, [&] { ++errors; });
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 1000ms);
    EXPECT_LT(took, 2100ms);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(found.size(), 2u);
    std::sort(found.begin(), found.end(), [](const DeviceRecord& a, const DeviceRecord& b) { return a.ipAddress < b.ipAddress; });
    EXPECT_EQ(found[0].friendlyName, "Quarn-Lab-1");
    EXPECT_EQ(found[0].controlPort, std::to_string(simulator.ControlPort(0)));
    EXPECT_EQ(found[1].macAddress, "00:1A:2B:3C:4D:5F");
    EXPECT_EQ(found[1].bdAddress, "00:11:22:33:44:56");

    ASSERT_TRUE(socket.SetDestination("127.0.0.3", simulator.DiscoveryPort()));
    ASSERT_TRUE(socket.SendRequest());
    const auto one = ReceiveOneReply(socket, [&] { ++errors; });
    ASSERT_TRUE(one);
    EXPECT_EQ(one->ipAddress, "127.0.0.3");
    EXPECT_EQ(socket.LastSender(), "127.0.0.3");
}

TEST(DiscoverySocket, RefusesADestinationThatIsNotADottedAddress)
{
    DiscoverySocket socket;
    ASSERT_TRUE(socket.Open());
    // A host name and a three-part address are both refused, and a refused call leaves the default
    // address with port 9097 in place.
    EXPECT_FALSE(socket.SetDestination("device.local"));
    EXPECT_FALSE(socket.SetDestination("127.0.0"));
    EXPECT_EQ(socket.Destination(), std::string(kDefaultDiscoveryAddress) + ":9097");
}

}  // namespace
}  // namespace quarn

// quarnctl against a simulated device on loopback, in-process and as its own process.
#include "cli/quarnctl_fixture.h"
#include "support/silent_listener.h"
#include "sim/simulator.h"
#include "support/sim_devices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace quarn::cli {
namespace {

// Each test gets its own SimulatedDevices. The simulator reference is declared after devices, so
// devices is built before the reference is bound to its member.
class QuarnctlTest : public QuarnctlFixture {
protected:
    // The HOST:PORT string that exec needs; a bare host without a port is a usage error, as the
    // ExitCodes test shows.
    std::string Address(int device) const { return devices.ControlAddress(device); }

    quarn::testing::SimulatedDevices devices{2, 2};
    sim::Simulator& simulator = devices.simulator;
};

TEST_F(QuarnctlTest, DiscoverListsEveryDeviceOnALine)
{
    // Run takes only strings, so the port is passed as text. The broadcast address reaches both
    // simulated devices, which is why two lines are expected.
    const std::string port = std::to_string(simulator.DiscoveryPort());
    ASSERT_EQ(Run({"discover", "--address", "127.255.255.255", "--port", port}), kDone) << err.str();
    std::istringstream lines(out.str());
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);) seen.push_back(line);
    ASSERT_EQ(seen.size(), 2u) << out.str();
    // Replies may arrive in any order, so the lines are sorted by name before being compared.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen[0], "Quarn-Lab-1\t127.0.0.2\t" + std::to_string(simulator.ControlPort(0)) +
                           "\t00:1A:2B:3C:4D:5E\tVelmo-Quarn\t100\tVQ-0001\t00:11:22:33:44:55");
    // Fields are separated by tabs. Only the first device's whole line is checked; for the second,
    // the first 22 characters are the name (11), a tab, the address (9) and a tab.
    EXPECT_EQ(seen[1].substr(0, 22), "Quarn-Lab-2\t127.0.0.3\t");

    // The options come in another order than above. The unicast address reaches only one device,
    // so the other device's name must be absent.
    ASSERT_EQ(Run({"discover", "--json", "--port", port, "--address", "127.0.0.3"}), kDone);
    EXPECT_NE(out.str().find("\"friendly_name\": \"Quarn-Lab-2\""), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("Quarn-Lab-1"), std::string::npos) << "a unicast probe reaches one device";
}

TEST_F(QuarnctlTest, ExecWritesEachReplyUnchanged)
{
    // Each command's reply is written byte for byte, CRLF included, and --timeout may sit between
    // commands. The two Mode replies differ because the command between them changed the mode.
    ASSERT_EQ(Run({"exec", Address(0), "Mode", "mode client", "--timeout", "2", "Mode"}), kDone) << err.str();
    EXPECT_EQ(out.str(), "+OK Server Mode\r\n+OK\r\n+OK Client Mode\r\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(QuarnctlTest, ExecLogShowsTheConsole)
{
    ASSERT_EQ(Run({"exec", "--log", Address(1), "Mode"}), kDone);
    // --log copies the login and command exchange to standard error, with the password shown as
    // asterisks.
    EXPECT_EQ(err.str(),
              "User admin\r\n+OK Password required\r\nPass ********\r\n+OK User Authenticated\r\n"
              "Mode\r\n+OK Server Mode\r\n");
}

TEST_F(QuarnctlTest, ExitCodesTellWhatWentWrong)
{
    // Each of these runs ends in kUsage: no command, a host without a port, a password given as an
    // argument, an unknown verb, and a discover address that cannot be parsed.
    EXPECT_EQ(Run({"exec", Address(0)}), kUsage);
    EXPECT_EQ(Run({"exec", "127.0.0.2", "Mode"}), kUsage);
    EXPECT_EQ(Run({"exec", Address(0), "--password", "x", "Mode"}), kUsage);
    EXPECT_EQ(Run({"frobnicate"}), kUsage);
    EXPECT_EQ(Run({"discover", "--address", "not-an-address"}), kUsage);

    simulator.Stop();  // nothing listens any more
    // The same arguments that were valid above now fail to connect, because the simulator was
    // stopped.
    EXPECT_EQ(Run({"exec", Address(0), "Mode"}), kConnectionFailed);
}

TEST_F(QuarnctlTest, ExecGivesUpOnAnAddressThatNeverAnswersAfterItsTimeout)
{
    using namespace std::chrono_literals;
    quarn::testing::SilentListener silent;
    ASSERT_TRUE(silent.StaysSilentFor(50));
    const std::string address = silent.Address() + ":" + std::to_string(silent.Port());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run({"exec", address, "--timeout", "1", "Mode"}), kConnectionFailed);
    const auto took = std::chrono::steady_clock::now() - start;
    // The run must end after the 1-second timeout, and not long after it.
    EXPECT_GE(took, 1s);
    EXPECT_LT(took, 1800ms);
    EXPECT_EQ(err.str(), "quarnctl: Velmo-Quarn Connection is failed. (" + address + ": Connection timed out)\n");
}

TEST_F(QuarnctlTest, WrongPasswordIsRefusedAndSilenceIsNoAnswer)
{
    ::setenv("QUARN_PASSWORD", "wrong", 1);
    EXPECT_EQ(Run({"exec", Address(0), "Mode"}), kLoginRefused);
    EXPECT_EQ(err.str(), "quarnctl: Check User name and Password.\n");

    ::setenv("QUARN_PASSWORD", "s3cret", 1);
    // With no reply to Mode, the run waits out the 1-second timeout and returns kNoAnswer. By then
    // the first help reply has already been written, and the last help is never sent.
    simulator.SetFault(0, "Mode", sim::Fault::NoReply());
    EXPECT_EQ(Run({"exec", Address(0), "--timeout", "1", "help", "Mode", "help"}), kNoAnswer);
    EXPECT_NE(out.str().find("+OK\r\n"), std::string::npos) << "the first reply was written";
    EXPECT_EQ(simulator.ReceivedCommands(0).back(), "Mode") << "nothing sent after the unanswered command";
}

TEST_F(QuarnctlTest, ADeviceThatNeverGreetsIsNoAnswerAfterTheTimeout)
{
    // The device never greets, so the login is never sent and the run ends with kNoAnswer before
    // 1.9 s.
    simulator.SetFault(0, std::string(sim::kGreetingWord), sim::Fault::NoReply());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run({"exec", "--timeout", "1", Address(0), "Mode"}), kNoAnswer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    EXPECT_EQ(err.str(), "quarnctl: no greeting from the device within 1 seconds\n");
    EXPECT_TRUE(simulator.ReceivedCommands(0).empty());
}

TEST_F(QuarnctlTest, AConnectionClosedOrResetDuringACommandIsAnError)
{
    // Each case names the word whose fault cuts the connection, the fault itself, and the exact
    // error line. Close(2) and Reset(2) give the same message. A fault on Pass is reported as
    // during the login, and a fault on the greeting word as during its greeting.
    struct Case {
        std::string word;
        sim::Fault fault;
        std::string error;
    };
    const Case cases[] = {
        {"Mode", sim::Fault::Close(2),
         "quarnctl: the device closed the connection during \"Mode\" (2 bytes of its reply had come)\n"},
        {"Mode", sim::Fault::Reset(2),
         "quarnctl: the device closed the connection during \"Mode\" (2 bytes of its reply had come)\n"},
        {"Mode", sim::Fault::Close(),
         "quarnctl: the device closed the connection during \"Mode\" (0 bytes of its reply had come)\n"},
        {"Pass", sim::Fault::Close(), "quarnctl: the device closed the connection during the login\n"},
        {std::string(sim::kGreetingWord), sim::Fault::Close(),
         "quarnctl: the device closed the connection during its greeting\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Cleared before each SetFault, so one case's fault does not carry into the next.
        simulator.ClearFaults();
        simulator.SetFault(0, c.word, c.fault);
        EXPECT_EQ(Run({"exec", Address(0), "help", "Mode"}), kConnectionLost);
        // A reply cut off after its first 2 bytes must not reach out.
        EXPECT_FALSE(out.str().ends_with("+O")) << "a cut reply is not written";
        EXPECT_EQ(err.str(), c.error);
    }
}

TEST_F(QuarnctlTest, PasswordFileWinsOverTheEnvironment)
{
    const std::string file = ::testing::TempDir() + "quarnctl_password";
    // The first line ends in CRLF and is followed by a second line, yet it still logs in despite
    // the wrong environment password. A missing file is a usage error.
    std::ofstream(file) << "s3cret\r\nsecond line\n";
    ::setenv("QUARN_PASSWORD", "wrong", 1);
    EXPECT_EQ(Run({"exec", Address(0), "--password-file", file, "Mode"}), kDone) << err.str();
    EXPECT_EQ(Run({"exec", Address(0), "--password-file", file + ".missing", "Mode"}), kUsage);
    std::remove(file.c_str());
}

TEST_F(QuarnctlTest, TheProgramRunsAsItsOwnProcess)
{
    // QUARNCTL_PATH is a macro holding the program's path; 2>&1 sends standard error into the pipe
    // too, so the check also proves nothing was written there.
    const std::string command = std::string(QUARNCTL_PATH) + " exec " + Address(0) + " Mode 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // pclose returns a wait status, and WEXITSTATUS takes the exit code out of it.
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), kDone);
    EXPECT_EQ(output, "+OK Server Mode\r\n");
}

}  // namespace
}  // namespace quarn::cli

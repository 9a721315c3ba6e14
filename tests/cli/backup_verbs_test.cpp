// quarnctl backup and restore against simulated devices on loopback.
#include "backup/temporary_file.h"
#include "support/file_contents.h"
#include "cli/quarnctl_fixture.h"
#include "sim/simulator.h"
#include "support/sim_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// environ is handed to posix_spawn, so the child runs with the test's environment.
extern char** environ;

namespace quarn::cli {
namespace {

namespace fs = std::filesystem;

class BackupVerbsTest : public QuarnctlFixture {
protected:
    void SetUp() override
    {
        QuarnctlFixture::SetUp();
        // A per-pid file name in the temporary folder. TearDown removes it after the base
        // fixture's TearDown.
        path = fs::temp_directory_path() / ("quarnctl-backup-" + std::to_string(::getpid()) + ".qcf");
    }
    void TearDown() override
    {
        QuarnctlFixture::TearDown();
        fs::remove(path);
    }

    std::string Address(int device) const { return devices.ControlAddress(device); }
    // The temporary files beside path that the process made.
    std::size_t TemporaryFilesOfTheBackup(pid_t process) const
    {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            pid_t owner = 0;
            // IsTemporaryFileOf tells whether a name is a temporary file for the backup target and
            // sets owner to the pid that made it. Only the files of the given process are counted,
            // the bool adding 0 or 1.
            count += IsTemporaryFileOf(entry.path().filename().string(), path.filename().string(), owner) && owner == process;
        }
        return count;
    }
    std::string Contents() const { return quarn::testing::FileContents(path); }

    quarn::testing::SimulatedDevices devices{2, 70};
    // devices is declared before this reference, so it is already built when the reference binds
    // to its simulator.
    sim::Simulator& simulator = devices.simulator;
    fs::path path;
};

TEST_F(BackupVerbsTest, BackupOfOneDeviceRestoredOntoAnother)
{
    // Gives device 0 a mode, a port and a bind entry that device 1 does not have.
    ASSERT_EQ(Run({"exec", Address(0), "mode hub", "Port 1234", "Bind printer 2000"}), kDone) << err.str();

    ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
    EXPECT_EQ(out.str(), "");
    // Progress goes to stderr, one line per section numbered out of 19, and nothing goes to
    // stdout.
    EXPECT_EQ(err.str().find("section 1 of 19: MODE\nsection 2 of 19: PORT\n"), 0u) << err.str();
    EXPECT_NE(err.str().find("section 19 of 19: ROUTE\n"), std::string::npos);
    EXPECT_EQ(Contents().find("[MODE]\r\nMode=Serial Hub Mode\r\n\r\n[PORT]\r\nPort=1234\r\n"), 0u) << Contents();

    // The restore counts 20 steps against the 19 sections and sends "list" before step 1. With
    // --log, each command is shown ending in ";" and followed by its reply.
    ASSERT_EQ(Run({"restore", "--log", Address(1), path.string()}), kDone) << err.str();
    // --log shows the console among the progress lines.
    EXPECT_NE(err.str().find("list\r\n+OK\r\nstep 1 of 20: MODE\nmode hub;\r\n+OK\r\nstep 2 of 20: PORT\n"
                             "Port 1234;\r\n+OK\r\n"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(simulator.Mode(1), "Serial Hub Mode");
    ASSERT_EQ(Run({"exec", Address(1), "port", "bind"}), kDone);
    // The bind entry comes back with its name and port, as index 0.
    EXPECT_EQ(out.str(), "+OK PORT 1234\r\n0|printer||2000\r\n+OK\r\n");
}

TEST_F(BackupVerbsTest, ABackupThatLosesTheConnectionExitsEightAndLeavesTheOlderFile)
{
    const std::string older = "[MODE]\r\nMode=Server Mode\r\n\r\n";
    std::ofstream(path, std::ios::binary) << older;
    // In the fifth section, device 0 sends two bytes of its reply to "bind" and then closes.
    simulator.SetFault(0, "bind", sim::Fault::Close(2));  // "+O", then the close
    EXPECT_EQ(Run({"backup", Address(0), path.string()}), kConnectionLost);
    EXPECT_NE(
        err.str().find("quarnctl: the device closed the connection during section 5 (BIND); " + path.string() + " is unchanged"),
        std::string::npos)
        << err.str();
    // The older file is left byte for byte as it was.
    EXPECT_EQ(Contents(), older);
}

TEST_F(BackupVerbsTest, FilesThatCannotBeUsedAreRefusedBeforeConnecting)
{
    const fs::path fifo = path.string() + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path other = path.string() + ".other";
    std::ofstream(other, std::ios::binary) << "[General]\r\nMode=Server Mode\r\n";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Each case must exit with kFileFailed. path was never written in this test, so the last
    // restore finds no file.
    const Case cases[] = {
        {{"backup", Address(0), fifo.string()}, fifo.string() + " is a FIFO; a backup replaces only regular files"},
        {{"restore", Address(0), fifo.string()}, "not a regular file"},
        {{"restore", Address(0), other.string()}, "none of the 19 sections"},
        {{"restore", Address(0), path.string()}, "no configuration file at " + path.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        EXPECT_EQ(Run(c.args), kFileFailed);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
    // No command at all reached device 0, so each refusal happened before connecting.
    EXPECT_TRUE(simulator.ReceivedCommands(0).empty()) << "not even the login";
    // The backup did not replace the FIFO.
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::remove(fifo);
    fs::remove(other);
}

TEST_F(BackupVerbsTest, ARestoreThatLosesTheConnectionAtItsLastStepsIsAnError)
{
    ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
    // Device 1 closes when "route" arrives, at step 19 of the 20-step restore.
    simulator.SetFault(1, "route", sim::Fault::Close());
    EXPECT_EQ(Run({"restore", Address(1), path.string()}), kConnectionLost);
    EXPECT_NE(err.str().find("step 19 of 20: ROUTE\nquarnctl: the device closed the connection during \"route multi;\"\n"),
              std::string::npos)
        << err.str();
}

// quarnctl as its own process, stopped by a signal while the device holds back a reply.
TEST_F(BackupVerbsTest, ASignalDuringABackupRemovesItsTemporaryFile)
{
    const std::string older = "[MODE]\r\nMode=Server Mode\r\n\r\n";
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // The file is rewritten in each round, so a round cannot pass on the previous round's
        // contents.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << older;
        // "serv" is answered only after five seconds, and only once, which keeps the backup
        // waiting while its temporary file exists.
        simulator.SetFault(0, "serv", sim::Fault::Delay(std::chrono::seconds(5)).Times(1));
        // Commands recorded before this round, including the first round's "serv", are skipped
        // when polling below.
        const std::size_t before = simulator.ReceivedCommands(0).size();

        std::vector<std::string> args = {QUARNCTL_PATH, "backup", Address(0), path.string()};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must outlive the spawn.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &defaults);  // even where the shell ignores SIGINT
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stderr goes to /dev/null, so its progress does not reach the test output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, QUARNCTL_PATH, &actions, &attributes, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);

        // Sent "serv", whose answer is held back: the temporary file exists now.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::vector<std::string> received = simulator.ReceivedCommands(0);
            if (std::find(received.begin() + static_cast<std::ptrdiff_t>(before), received.end(), "serv") != received.end())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(TemporaryFilesOfTheBackup(pid), 1u);
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The process must end by the signal itself, not with an exit code.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Contents(), older);
        // The temporary file is gone and the earlier backup is untouched.
        EXPECT_EQ(TemporaryFilesOfTheBackup(pid), 0u);
    }
}

TEST_F(BackupVerbsTest, RestoreFailuresHaveTheirOwnExitCodes)
{
    // A missing file and a folder that does not exist are file failures. A missing file argument
    // and an option restore refuses are usage errors.
    EXPECT_EQ(Run({"restore", Address(1), path.string()}), kFileFailed) << "no file";
    EXPECT_EQ(Run({"backup", Address(0), (path.parent_path() / "missing-dir" / "x.qcf").string()}), kFileFailed);
    EXPECT_EQ(Run({"backup", Address(0)}), kUsage);
    EXPECT_EQ(Run({"restore", Address(0), path.string(), "--password", "x"}), kUsage);

    std::ofstream(path, std::ios::binary) << "[MODE]\r\nMode=RS232 Mode\r\n";
    // A non-empty bt.connections setting makes device 1 refuse the restore. Its message is printed
    // exactly, after "quarnctl: ".
    simulator.WithDeviceState(1, [](sim::DeviceState& state) { state.settings["bt.connections"] = "0|a|b\r\n"; });
    EXPECT_EQ(Run({"restore", Address(1), path.string()}), kDeviceRefused);
    EXPECT_EQ(err.str(), "quarnctl: You can't restore while bluetooth serial connected.\n");

    simulator.WithDeviceState(1, [](sim::DeviceState& state) { state.settings.erase("bt.connections"); });
    // With the refusal cleared, device 1 closes at "mode". That is the first command of this
    // one-section file, sent as "mode RS232;".
    simulator.SetFault(1, "mode", sim::Fault::Close());
    EXPECT_EQ(Run({"restore", Address(1), path.string()}), kConnectionLost);
    EXPECT_NE(err.str().find("the device closed the connection during \"mode RS232;\""), std::string::npos) << err.str();
}

}  // namespace
}  // namespace quarn::cli

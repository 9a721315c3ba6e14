// quarnctl backup-all and restore-all against simulated devices on loopback, found by
// discovery on the loopback broadcast address.
#include "backup/restore.h"
#include "support/file_contents.h"
#include "backup/restore_plan.h"
#include "cli/quarnctl_fixture.h"
#include "sim/simulator.h"
#include "support/sim_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quarn::cli {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstHost = 80;

// One line of the summary, split at its tabs.
using SummaryLine = std::vector<std::string>;
// Indices of the six tab-separated summary fields, in the order the fields appear and the order of
// the JSON keys.
enum Field { kMac, kName, kAddress, kOutcome, kFile, kReason };

using quarn::testing::FileContents;

class FleetVerbsTest : public QuarnctlFixture {
protected:
    void SetUp() override
    {
        QuarnctlFixture::SetUp();
        // The pid and the test name give each test its own folder, and any leftover from an
        // earlier run is removed first.
        dir = fs::temp_directory_path() / ("quarnctl-fleet-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override
    {
        QuarnctlFixture::TearDown();
        fs::remove_all(dir);
    }

    void StartDevices(int count, const quarn::testing::SimulatedDevices::Adjust& adjust = {})
    {
        // Each test chooses how many devices to start. adjust may change a device's config by
        // index, as the password test does.
        devices = std::make_unique<quarn::testing::SimulatedDevices>(count, kFirstHost, "Quarn-Lab-", adjust);
    }
    sim::Simulator& Simulator() { return devices->simulator; }

    std::vector<std::string> FleetArgs(const std::string& verb, const fs::path& folder) const
    {
        // Devices are found by discovery on the loopback broadcast address at the simulator's
        // discovery port, with --timeout 2.
        return {verb,        folder.string(),
                "--address", "127.255.255.255",
                "--port",    std::to_string(devices->DiscoveryPort()),
                "--timeout", "2"};
    }
    int Fleet(const std::string& verb, const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args = FleetArgs(verb, dir);
        // Any extra arguments are placed after the defaults.
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }
    std::string Address(int device) const { return devices->ControlAddress(device); }
    int Exec(int device, const std::vector<std::string>& commands)
    {
        std::vector<std::string> args = {"exec", Address(device)};
        args.insert(args.end(), commands.begin(), commands.end());
        return Run(args);
    }

    // The summary lines by MAC, checked to be in MAC order and to have six fields.
    std::map<std::string, SummaryLine> Summary() const
    {
        std::map<std::string, SummaryLine> lines;
        std::istringstream text(out.str());
        std::string previous;
        for (std::string line; std::getline(text, line);) {
            SummaryLine fields;
            std::istringstream split(line);
            for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
            // getline on '\t' yields nothing for an empty last field, so a line ending in a tab
            // gets an empty sixth field added. For example, "m\tn\ta\tbacked-up\tf\t" splits into
            // five fields and becomes six.
            if (line.ends_with('\t')) fields.emplace_back();
            EXPECT_EQ(fields.size(), 6u) << line;
            // resize keeps indexing by Field in range even after a failed size check.
            fields.resize(6);
            // previous starts empty. Requiring each MAC to be strictly greater also rules out a
            // device being listed twice.
            EXPECT_LT(previous, fields[kMac]) << "in MAC order";
            previous = fields[kMac];
            lines[fields[kMac]] = fields;
        }
        return lines;
    }

    static std::string Mac(int device)
    {
        char text[18];
        // Device 0 gives 00-1A-2B-3C-4D-5E and device 2 gives 00-1A-2B-3C-4D-60: 17 characters
        // plus the terminator fill the 18-byte buffer.
        std::snprintf(text, sizeof text, "00-1A-2B-3C-4D-%02X", 0x5E + device);
        return text;
    }
    fs::path Folder(int device) const { return dir / Mac(device); }
    fs::path Latest(int device) const { return Folder(device) / "latest.qcf"; }
    // The backups in a device's folder, by name; temporary files would be counted as well.
    std::vector<std::string> Backups(int device) const
    {
        std::vector<std::string> names;
        // A device with no folder has no backups.
        if (!fs::exists(Folder(device))) return names;
        for (const auto& entry : fs::directory_iterator(Folder(device))) {
            if (entry.path().filename() != "latest.qcf") names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<quarn::testing::SimulatedDevices> devices;
    fs::path dir;
};

TEST_F(FleetVerbsTest, BackupAllKeepsEveryBackupAndLinksTheNewest)
{
    StartDevices(3);
    ASSERT_EQ(Exec(1, {"mode hub"}), kDone) << err.str();

    ASSERT_EQ(Fleet("backup-all"), kDone) << err.str();
    std::map<std::string, SummaryLine> summary = Summary();
    ASSERT_EQ(summary.size(), 3u) << out.str();
    // Matches eight digits beginning with 20, a T, six digits and a Z, then an optional dash and
    // number, then .qcf.
    const std::regex backupName(R"(20\d{6}T\d{6}Z(-\d+)?\.qcf)");
    std::map<int, std::string> firstFiles;
    for (int device = 0; device < 3; ++device) {
        SCOPED_TRACE(device);
        const SummaryLine& line = summary[Mac(device)];
        EXPECT_EQ(line[kName], "Quarn-Lab-" + std::to_string(device + 1));
        EXPECT_EQ(line[kAddress], Address(device));
        EXPECT_EQ(line[kOutcome], "backed-up");
        EXPECT_EQ(line[kReason], "");
        const fs::path file(line[kFile]);
        EXPECT_EQ(file.parent_path(), Folder(device));
        EXPECT_TRUE(std::regex_match(file.filename().string(), backupName)) << file;
        // latest.qcf must be a symlink whose target is just the file name, relative to the folder.
        ASSERT_TRUE(fs::is_symlink(Latest(device)));
        EXPECT_EQ(fs::read_symlink(Latest(device)), file.filename());
        const std::string mode = device == 1 ? "Serial Hub Mode" : "Server Mode";
        // rfind at position 0 tests for a prefix. Device 1 was put in hub mode; the others keep
        // Server Mode.
        EXPECT_EQ(FileContents(file).rfind("[MODE]\r\nMode=" + mode + "\r\n", 0), 0u) << FileContents(file);
        // Each device's progress line on stderr gives its number out of 3, then its MAC, name,
        // address, outcome and file.
        EXPECT_NE(err.str().find(" of 3: " + Mac(device) + " Quarn-Lab-" + std::to_string(device + 1) + " " + Address(device) +
                                 " backed-up " + file.string() + "\n"),
                  std::string::npos)
            << err.str();
        // Kept in order to show that the second run leaves the first files as they were.
        firstFiles[device] = FileContents(file);
    }

    // A second run: new files, the earlier ones as they were, latest.qcf at the new one.
    ASSERT_EQ(Fleet("backup-all", {"--json"}), kDone) << err.str();
    for (int device = 0; device < 3; ++device) {
        SCOPED_TRACE(device);
        const std::vector<std::string> names = Backups(device);
        ASSERT_EQ(names.size(), 2u);
        const fs::path newest = Folder(device) / fs::read_symlink(Latest(device));
        // The earlier file is whichever of the two names latest.qcf does not point at.
        const fs::path earlier = Folder(device) / (names[0] == newest.filename() ? names[1] : names[0]);
        EXPECT_EQ(FileContents(earlier), firstFiles[device]);
        // Nothing changed between the runs, so the new file matches the first one too.
        EXPECT_EQ(FileContents(newest), firstFiles[device]);
        EXPECT_NE(out.str().find("{\"mac\": \"" + Mac(device) + "\", \"name\": \"Quarn-Lab-" + std::to_string(device + 1) +
                                 "\", \"address\": \"" + Address(device) + "\", \"outcome\": \"backed-up\", \"file\": \"" +
                                 newest.string() + "\", \"reason\": \"\"}"),
                  std::string::npos)
            << out.str();
    }

    // --if-changed: a file only for the device whose configuration changed.
    ASSERT_EQ(Exec(2, {"Port 1234"}), kDone);
    // With --if-changed, only device 2, whose port changed, gets a new file. The others report
    // "unchanged" with their current latest file.
    ASSERT_EQ(Fleet("backup-all", {"--if-changed"}), kDone) << err.str();
    summary = Summary();
    for (int device = 0; device < 3; ++device) {
        SCOPED_TRACE(device);
        const bool changed = device == 2;
        EXPECT_EQ(summary[Mac(device)][kOutcome], changed ? "backed-up" : "unchanged");
        EXPECT_EQ(Backups(device).size(), changed ? 3u : 2u);
        EXPECT_EQ(summary[Mac(device)][kFile], (Folder(device) / fs::read_symlink(Latest(device))).string());
    }
    EXPECT_NE(FileContents(Latest(2)).find("[PORT]\r\nPort=1234\r\n"), std::string::npos);
}

// One device works, the others fail in the ways a fleet does: no answer, a connection
// cut mid-backup, a password the device refuses.
TEST_F(FleetVerbsTest, FaultyDevicesAreReportedAndTheOthersBackedUp)
{
    StartDevices(4, [](int index, sim::DeviceConfig& device) {
        // Device 3 alone has a different password, and its login ends in the device's refusal
        // text.
        if (index == 3) device.password = "another";
    });
    struct Case {
        int device;
        std::string reason;
    };
    const Case failures[] = {
        {1, "Get UserID is timeout. Check Velmo-Quarn and Try again."},
        {2, "the device closed the connection during section 5 (BIND)"},
        {3, "Check User name and Password."},
    };
    // Device 1 never answers "User", which gives the timeout reason. Device 2 cuts its "bind"
    // reply after two bytes, in section 5.
    Simulator().SetFault(1, "User", sim::Fault::NoReply());
    Simulator().SetFault(2, "bind", sim::Fault::Close(2));

    // One device is backed up and three fail in different ways; the run exits with
    // kConnectionLost.
    EXPECT_EQ(Fleet("backup-all", {"--timeout", "1"}), kConnectionLost) << err.str();
    std::map<std::string, SummaryLine> summary = Summary();
    ASSERT_EQ(summary.size(), 4u) << out.str();
    EXPECT_EQ(summary[Mac(0)][kOutcome], "backed-up");
    EXPECT_TRUE(fs::is_regular_file(Latest(0)));
    for (const Case& c : failures) {
        SCOPED_TRACE(c.device);
        const SummaryLine& line = summary[Mac(c.device)];
        EXPECT_EQ(line[kOutcome], "failed");
        EXPECT_EQ(line[kFile], "");
        EXPECT_EQ(line[kReason], c.reason);
        EXPECT_NE(err.str().find(Address(c.device) + " failed: " + c.reason + "\n"), std::string::npos) << err.str();
        // symlink_status also finds a dangling link, so no latest.qcf of any kind may exist.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Latest(c.device))));
        EXPECT_TRUE(Backups(c.device).empty());
    }

    // A device that fails after an earlier backup keeps that backup as its latest.
    Simulator().ClearFaults();
    // Device 3's login still fails, but with its fault cleared, device 2 now gets its first
    // backup.
    ASSERT_EQ(Fleet("backup-all", {"--timeout", "1"}), kConnectionLost) << "the password is still wrong";
    ASSERT_EQ(Backups(2).size(), 1u);
    const fs::path kept = fs::read_symlink(Latest(2));
    // A third run cuts device 2 at the last section; its one backup and its link must stay as they
    // were.
    Simulator().SetFault(2, "route", sim::Fault::Close());
    EXPECT_EQ(Fleet("backup-all", {"--timeout", "1"}), kConnectionLost);
    EXPECT_EQ(Summary()[Mac(2)][kReason], "the device closed the connection during section 19 (ROUTE)");
    EXPECT_EQ(Backups(2), std::vector<std::string>{kept.string()});
    EXPECT_EQ(fs::read_symlink(Latest(2)), kept);
    // Device 0 was backed up in all three runs, one file per run.
    EXPECT_EQ(Backups(0).size(), 3u);
}

// On a terminal each finished device rewrites one live line; a failure keeps a line of its
// own, and the live line is ended once all have finished.
TEST_F(FleetVerbsTest, OnATerminalProgressIsOneLiveLineAndFailuresStay)
{
    StartDevices(3);
    Simulator().SetFault(1, "User", sim::Fault::NoReply());
    std::vector<std::string> args = FleetArgs("backup-all", dir);
    args.insert(args.end(), {"--timeout", "1"});
    // The true flag stands for the terminal case described above. Device 1 times out at login.
    EXPECT_EQ(Run(args, true), kConnectionLost);

    // Each finished device: "\r", the clearing code, its line; only a failure's line (and
    // the last one) is ended.
    const std::string progress = err.str();
    ASSERT_TRUE(progress.starts_with("\r\033[K")) << progress;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t next = progress.find('\r', at + 1);
        // Each segment begins with "\r\033[K", four characters that substr skips; when no further
        // '\r' exists, the rest of the text is taken. For example, with at at 0 and the next '\r'
        // at 30, the line is the 26 characters starting at 4.
        lines.push_back(progress.substr(at + 4, next == std::string::npos ? next : next - at - 4));
        at = next;
    }
    ASSERT_EQ(lines.size(), 3u) << progress;
    int failures = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool failed = lines[i].find(Address(1) + " failed: Get UserID is timeout.") != std::string::npos;
        failures += failed;
        // Only the failure's line and the final line end with a newline; each other line is
        // overwritten by the next.
        EXPECT_EQ(lines[i].ends_with('\n'), failed || i + 1 == lines.size()) << lines[i];
        EXPECT_LE(std::count(lines[i].begin(), lines[i].end(), '\n'), 1) << lines[i];
    }
    EXPECT_EQ(failures, 1) << progress;
    EXPECT_EQ(Summary().size(), 3u) << "the summary on stdout is unchanged";
}

TEST_F(FleetVerbsTest, AFolderThatCannotBeWrittenIsFoundBeforeAnyDeviceIsContacted)
{
    StartDevices(2);
    fs::create_directories(dir);
    const fs::path file = dir / "a-file";
    std::ofstream(file) << "not a folder";
    // Both a regular file and a path beneath it are refused as the backup folder, and nothing is
    // printed to stdout.
    for (const fs::path& folder : {file, file / "below"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(Run(FleetArgs("backup-all", folder)), kFileFailed);
        EXPECT_NE(err.str().find("quarnctl: cannot use " + folder.string()), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // restore-all of a folder that does not exist fails when reading it.
    EXPECT_EQ(Run(FleetArgs("restore-all", dir / "missing")), kFileFailed);
    EXPECT_NE(err.str().find("cannot read the backup folder"), std::string::npos) << err.str();
    // Devices were started, but none received a command, not even a login.
    for (int device = 0; device < 2; ++device) EXPECT_TRUE(Simulator().ReceivedCommands(device).empty()) << device;
}

TEST_F(FleetVerbsTest, RestoreAllRestoresEachDevicesLatestBackup)
{
    StartDevices(3);
    ASSERT_EQ(Fleet("backup-all"), kDone) << err.str();
    // Device 2 is left with no backup folder.
    fs::remove_all(Folder(2));  // the third device has no backup
    // All three devices change after the backup, so a restore shows up as the mode and port going
    // back.
    for (int device = 0; device < 3; ++device) ASSERT_EQ(Exec(device, {"mode hub", "Port 1234"}), kDone);
    std::string error;
    const auto backup = LoadConfigurationFile(Latest(0).string(), error);
    ASSERT_TRUE(backup) << error;
    // The expected dry-run reason is the number of commands planned for device 0's latest backup,
    // written as "N commands".
    const std::string commands = std::to_string(PlannedRestoreCommands(*backup).size()) + " commands";

    // --dry-run: the "list" check, and not one of the restore's commands.
    const std::size_t before = Simulator().ReceivedCommands(0).size();
    ASSERT_EQ(Fleet("restore-all", {"--dry-run"}), kDone) << err.str();
    std::map<std::string, SummaryLine> summary = Summary();
    ASSERT_EQ(summary.size(), 3u) << out.str();
    for (int device = 0; device < 2; ++device) {
        SCOPED_TRACE(device);
        EXPECT_EQ(summary[Mac(device)][kOutcome], "dry-run");
        EXPECT_EQ(summary[Mac(device)][kReason], commands);
        EXPECT_EQ(summary[Mac(device)][kFile], (Folder(device) / fs::read_symlink(Latest(device))).string());
        EXPECT_EQ(Simulator().Mode(device), "Serial Hub Mode");
    }
    const std::vector<std::string> received = Simulator().ReceivedCommands(0);
    // The dry run sends only the login and "list"; the simulator records the password as
    // asterisks.
    EXPECT_EQ(std::vector<std::string>(received.begin() + static_cast<std::ptrdiff_t>(before), received.end()),
              (std::vector<std::string>{"User admin", "Pass ********", "list"}));
    // Device 2 is still listed, as skipped with the reason "no backup" and no file.
    EXPECT_EQ(summary[Mac(2)], (SummaryLine{Mac(2), "Quarn-Lab-3", Address(2), "skipped", "", "no backup"}));

    // The second device refuses: a Bluetooth serial connection is active.
    Simulator().WithDeviceState(1, [](sim::DeviceState& state) { state.settings["bt.connections"] = "0|a|b\r\n"; });
    // Device 0 is restored, device 1 refuses, device 2 is skipped, and the run exits with
    // kConnectionLost.
    EXPECT_EQ(Fleet("restore-all", {"--json"}), kConnectionLost) << err.str();
    for (const auto& [device, outcome, reason] :
         {std::tuple{0, "restored", ""}, std::tuple{1, "failed", "You can't restore while bluetooth serial connected."},
          std::tuple{2, "skipped", "no backup"}}) {
        SCOPED_TRACE(device);
        EXPECT_NE(out.str().find("{\"mac\": \"" + Mac(device) + "\", \"name\": \"Quarn-Lab-" + std::to_string(device + 1) +
                                 "\", \"address\": \"" + Address(device) + "\", \"outcome\": \"" + outcome + "\""),
                  std::string::npos)
            << out.str();
        // reason comes from the tuple as a const char*, so it is wrapped in std::string to be
        // joined.
        EXPECT_NE(out.str().find("\"reason\": \"" + std::string(reason) + "\"}"), std::string::npos) << out.str();
    }
    EXPECT_EQ(Simulator().Mode(0), "Server Mode");
    ASSERT_EQ(Exec(0, {"port"}), kDone);
    // Device 0's port is the one in its backup, not the 1234 set afterwards.
    EXPECT_EQ(out.str(), "+OK PORT " + backup->Read("PORT", "Port") + "\r\n") << "the port of the backup";
    EXPECT_EQ(Simulator().Mode(1), "Serial Hub Mode") << "the refused restore changed nothing";
    // The skipped device keeps the changes made after the backup.
    EXPECT_EQ(Simulator().Mode(2), "Serial Hub Mode");
}

TEST_F(FleetVerbsTest, ExitCodesWithoutAFleet)
{
    StartDevices(1);
    const std::string port = std::to_string(devices->DiscoveryPort());
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        // Sent to an address where no device listens.
        {{"backup-all", dir.string(), "--address", "127.0.0.1", "--port", port}, kNoAnswer},
        {{"restore-all", fs::temp_directory_path().string(), "--address", "127.0.0.1", "--port", port}, kNoAnswer},
        {{"backup-all"}, kUsage},
        {{"backup-all", dir.string(), "--jobs", "0"}, kUsage},
        {{"restore-all", dir.string(), "--password", "s3cret"}, kUsage},
        {{"backup-all", dir.string(), "--password-file", (dir / "missing").string()}, kUsage},
        {{"restore-all", dir.string(), "--if-changed"}, kUsage},
    };
    for (const Case& c : cases) {
        // The trace names the verb and the last argument.
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        EXPECT_EQ(Run(c.args), c.code) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // No case reached the one device.
    EXPECT_TRUE(Simulator().ReceivedCommands(0).empty());
}

// Two quarnctl processes back up the same devices into one folder at the same moment.
TEST_F(FleetVerbsTest, TwoRunsIntoOneFolderAtOnceLoseNothing)
{
    StartDevices(3);
    std::string command = QUARNCTL_PATH;
    // Each argument is wrapped in single quotes for the shell, and the output of both runs is
    // discarded.
    for (const std::string& arg : FleetArgs("backup-all", dir)) command += " '" + arg + "'";
    command += " >/dev/null 2>&1";
    int codes[2] = {-1, -1};
    {
        // Both threads are joined when the block ends, before codes is read.
        std::jthread first([&] { codes[0] = std::system(command.c_str()); });
        std::jthread second([&] { codes[1] = std::system(command.c_str()); });
    }
    for (const int code : codes) {
        // std::system returns a wait status, which is read with WIFEXITED and WEXITSTATUS.
        ASSERT_TRUE(WIFEXITED(code));
        EXPECT_EQ(WEXITSTATUS(code), kDone);
    }
    for (int device = 0; device < 3; ++device) {
        SCOPED_TRACE(device);
        const std::vector<std::string> names = Backups(device);
        // Backups also counts temporary files, so exactly two means one file per run and none left
        // over.
        ASSERT_EQ(names.size(), 2u) << "no temporary file left, no backup lost";
        EXPECT_EQ(FileContents(Folder(device) / names[0]), FileContents(Folder(device) / names[1]));
        EXPECT_EQ(FileContents(Folder(device) / names[0]).rfind("[MODE]\r\n", 0), 0u);
        // The newer of the two: a later time, or the same time with a suffix.
        const auto order = [](const std::string& name) {
            const std::size_t dash = name.find('-');
            // The key is the 16-character time part, then the number after a dash, with no dash
            // counting as 1. stoi reads "2.qcf" as 2, so a name ending "Z-2.qcf" sorts after the
            // same time ending "Z.qcf".
            return std::make_pair(name.substr(0, 16), dash == std::string::npos ? 1 : std::stoi(name.substr(dash + 1)));
        };
        const std::string newest = order(names[0]) < order(names[1]) ? names[1] : names[0];
        // latest.qcf must point at the newer of the two files.
        EXPECT_EQ(fs::read_symlink(Latest(device)).string(), newest);
    }
}

}  // namespace
}  // namespace quarn::cli

// quarnctl show, diff and restore --dry-run against simulated devices on loopback.
#include "backup/backup.h"
#include "support/file_contents.h"
#include "backup/profile_file.h"
#include "cli/quarnctl_fixture.h"
#include "sim/simulator.h"
#include "support/json_reader.h"
#include "support/sim_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quarn::cli {
namespace {

namespace fs = std::filesystem;
using quarn::testing::JsonReader;
using quarn::testing::JsonValue;

// The file path holds the process id, so test processes running at the same time do not share it.
// TearDown removes the file after every test; a file that was never written is no error for
// fs::remove.
class ShowDiffVerbsTest : public QuarnctlFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so QUARN_PASSWORD is set before any run.
        QuarnctlFixture::SetUp();
        path = fs::temp_directory_path() / ("quarnctl-show-diff-" + std::to_string(::getpid()) + ".qcf");
    }
    void TearDown() override
    {
        QuarnctlFixture::TearDown();
        fs::remove(path);
    }

    std::string Address(int device) const { return devices.ControlAddress(device); }
    std::string Contents() const { return quarn::testing::FileContents(path); }
    void Configure(int device, const std::vector<std::string>& commands)
    {
        std::vector<std::string> args = {"exec", Address(device)};
        args.insert(args.end(), commands.begin(), commands.end());
        // An ASSERT inside a void helper returns only from Configure: the failure is recorded, but
        // the calling test goes on.
        ASSERT_EQ(Run(args), kDone) << err.str();
    }
    // The lines the device received after its last "list".
    std::vector<std::string> ReceivedAfterList(int device) const
    {
        const std::vector<std::string> received = simulator.ReceivedCommands(device);
        // The reverse search finds the last "list", and base() points just after it. Example:
        // {"list","a","list","b"} gives {"b"}. With no "list" at all, rend's base is begin, so the
        // whole log comes back.
        const auto list = std::find(received.rbegin(), received.rend(), "list");
        return {list.base(), received.end()};
    }

    quarn::testing::SimulatedDevices devices{2, 110};
    sim::Simulator& simulator = devices.simulator;
    fs::path path;
};

// Splits on '\n' only: a CR before it stays in the line, a last line without '\n' is still kept,
// and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// quarnctl as its own process: its exit code and the bytes of its standard output.
int RunProgram(const std::string& arguments, std::string& output)
{
    // Standard error is thrown away; -1 means popen failed, and otherwise the exit code is taken
    // from pclose's wait status.
    const std::string command = std::string(QUARNCTL_PATH) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    output.clear();
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    return WEXITSTATUS(::pclose(pipe));
}

TEST_F(ShowDiffVerbsTest, ShowWritesTheBytesOfABackupAndSendsOnlyItsQueries)
{
    Configure(0, {"mode hub", "Port 1234", "bind printer 2000", "bind scanner 2001"});
    ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
    // Commands received so far, so the loop below checks only what the two show runs sent.
    const std::size_t before = simulator.ReceivedCommands(0).size();

    std::string shown;
    // show must write exactly the bytes of the backup file, both as its own process and
    // in-process.
    ASSERT_EQ(RunProgram("show " + Address(0), shown), kDone);
    EXPECT_EQ(shown, Contents());
    ASSERT_EQ(Run({"show", Address(0)}), kDone) << err.str();
    EXPECT_EQ(out.str(), Contents());
    EXPECT_EQ(err.str(), "");

    const std::vector<std::string> received = simulator.ReceivedCommands(0);
    for (std::size_t i = before; i < received.size(); ++i) {
        const std::string& line = received[i];
        // Section queries are stored with CRLF, hence the line + "\r\n" comparison. Every command
        // sent must be a query or a login line, so show changes nothing on the device.
        const bool query = std::any_of(quarn::kBackupSections.begin(), quarn::kBackupSections.end(),
                                       [&](const BackupSection& section) { return section.query == line + "\r\n"; });
        EXPECT_TRUE(query || line.starts_with("User ") || line.starts_with("Pass ")) << line;
    }
}

TEST_F(ShowDiffVerbsTest, ShowJsonHoldsEverySectionAndKeyInFileOrder)
{
    // The quotes and backslash in the name check JSON escaping: the parsed value must equal the
    // raw text.
    Configure(0, {"mode hub", "bind printer 2000", "bind scanner 2001", "btname Lab \"7\" \\ end"});
    ASSERT_EQ(Run({"show", Address(0)}), kDone) << err.str();
    // The parsed text output is the reference the JSON is compared against.
    const ProfileFile text(out.str());
    ASSERT_EQ(Run({"show", "--json", Address(0)}), kDone) << err.str();
    const JsonValue json = JsonReader::Parse(out.str());

    ASSERT_EQ(json.kind, JsonValue::Kind::Object);
    // The backup leaves out the section of an empty reply (STATION here).
    std::vector<std::string> sections;
    // Sections in kBackupSections order, keeping only those the text holds; the JSON names must
    // follow this exact order.
    for (const BackupSection& section : kBackupSections) {
        if (text.HasSection(section.name)) sections.emplace_back(section.name);
    }
    EXPECT_GE(sections.size(), 18u);
    EXPECT_EQ(json.Names(), sections);
    for (const std::string& section : sections) {
        std::vector<std::pair<std::string, std::string>> entries;
        // Entries are compared by position, so both the keys and their order must match the file.
        text.ForEachEntry(section, [&](std::string_view key, std::string_view value) { entries.emplace_back(key, value); });
        const JsonValue& object = json[section];
        ASSERT_EQ(object.members.size(), entries.size()) << section;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(object.members[i].first, entries[i].first) << section;
            EXPECT_EQ(object.members[i].second.text, entries[i].second) << section << "/" << entries[i].first;
        }
    }
    EXPECT_EQ(json["MODE"]["Mode"].text, "Serial Hub Mode");
    // Each binding has an index-prefixed Name and Port, then SUM counts them: two bindings give
    // "2".
    EXPECT_EQ(json["BIND"].Names(), (std::vector<std::string>{"0Name", "0Port", "1Name", "1Port", "SUM"}));
    EXPECT_EQ(json["BIND"]["1Name"].text, "scanner");
    EXPECT_EQ(json["BIND"]["SUM"].text, "2");
    EXPECT_EQ(json["BTNAME"]["Btname"].text, "Lab \"7\" \\ end");
}

// Each case starts from a fresh backup of the device, edits the file, changes the device,
// and diffs the two.
TEST_F(ShowDiffVerbsTest, DiffReportsWhatChangedSinceTheFile)
{
    struct Case {
        const char* what;
        std::vector<std::string> onDevice;  // commands run on the device after the backup
        std::string replace, with;          // an edit of the file
        std::string expected;
    };
    // Diff lines read file -> device: "added" means only on the device, "missing" only in the
    // file. Section and key names match whatever their case, but values compare by case. Control
    // bytes are shown escaped. In the sixth case the device still holds Port 1234 from the third
    // case, so the fresh backup has 1234 and the device then moves to 1235.
    const Case cases[] = {
        {"nothing changed", {}, "", "", ""},
        {"section and key spelt in another case", {}, "[PORT]\r\nPort=", "[port]\r\nPORT=", ""},
        {"a value set on the device", {"Port 1234"}, "", "", "changed [PORT] Port: 1000 -> 1234\n"},
        {"a binding added on the device",
         {"bind printer 2000"},
         "",
         "",
         "changed [BIND] SUM: 0 -> 1\nadded [BIND] 0Name: printer\nadded [BIND] 0Port: 2000\n"},
        {"a value in another case",
         {},
         "Mode=Server Mode",
         "Mode=server mode",
         "changed [MODE] Mode: server mode -> Server Mode\n"},
        {"a key and a section only in the file",
         {"Port 1235"},
         "[PORT]\r\n",
         "[PORT]\r\nOld=7\r\n",
         "missing [PORT] Old: 7\nchanged [PORT] Port: 1234 -> 1235\n"},
        {"control bytes in the file's value, escaped",
         {},
         "Mode=Server Mode",
         "Mode=Server\x1b[2J\tMode",
         "changed [MODE] Mode: Server\\x1b[2J\\tMode -> Server Mode\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh backup each time makes whatever earlier cases left on the device the new
        // baseline.
        ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
        if (!c.replace.empty()) {
            std::string text = Contents();
            // Only the first occurrence is replaced; the ASSERT fails the case if the backup no
            // longer contains the text.
            const std::size_t at = text.find(c.replace);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, c.replace.size(), c.with);
            // Binary mode with trunc writes the CRLF line ends unchanged and drops the old
            // contents.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        }
        if (!c.onDevice.empty()) Configure(0, c.onDevice);
        // kDone only when nothing differs, otherwise kDifferent.
        EXPECT_EQ(Run({"diff", Address(0), path.string()}), c.expected.empty() ? kDone : kDifferent) << err.str();
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST_F(ShowDiffVerbsTest, DiffJsonNamesEachSideOfEachDifference)
{
    ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
    // An appended section the device lacks turns up as "missing" entries.
    std::ofstream(path, std::ios::binary | std::ios::app) << "[EXTRA]\r\nA=x\r\n";
    Configure(0, {"Port 1234", "bind printer 2000"});
    ASSERT_EQ(Run({"diff", "--json", Address(0), path.string()}), kDifferent) << err.str();
    const JsonValue json = JsonReader::Parse(out.str());
    // Both the top-level names and each difference's names must appear in this fixed order.
    EXPECT_EQ(json.Names(), (std::vector<std::string>{"equal", "differences"}));
    EXPECT_EQ(json["equal"].kind, JsonValue::Kind::Boolean);
    EXPECT_FALSE(json["equal"].boolean);
    struct Expected {
        std::string change, section, key, file, device;  // "null" for none
    };
    const Expected expected[] = {
        {"changed", "PORT", "Port", "1000", "1234"}, {"changed", "BIND", "SUM", "0", "1"},
        {"missing", "EXTRA", "A", "x", "null"},      {"added", "BIND", "0Name", "null", "printer"},
        {"added", "BIND", "0Port", "null", "2000"},
    };
    const std::vector<JsonValue>& differences = json["differences"].items;
    ASSERT_EQ(differences.size(), std::size(expected)) << out.str();
    // A JSON null becomes the string "null", so both kinds of side compare as text.
    const auto side = [](const JsonValue& value) { return value.kind == JsonValue::Kind::Null ? "null" : value.text; };
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const JsonValue& d = differences[i];
        EXPECT_EQ(d.Names(), (std::vector<std::string>{"change", "section", "key", "file", "device"}));
        EXPECT_EQ(d["change"].text, expected[i].change) << i;
        EXPECT_EQ(d["section"].text, expected[i].section) << i;
        EXPECT_EQ(d["key"].text, expected[i].key) << i;
        EXPECT_EQ(side(d["file"]), expected[i].file) << i;
        EXPECT_EQ(side(d["device"]), expected[i].device) << i;
    }

    ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
    // After a fresh backup, diff (with --json after the address this time) finds nothing and
    // reports equal.
    ASSERT_EQ(Run({"diff", Address(0), "--json", path.string()}), kDone) << err.str();
    const JsonValue equal = JsonReader::Parse(out.str());
    EXPECT_TRUE(equal["equal"].boolean);
    EXPECT_TRUE(equal["differences"].items.empty());
}

TEST_F(ShowDiffVerbsTest, DiffRefusesAFileItCannotCompareBeforeConnecting)
{
    const fs::path other = path.string() + ".other";
    std::ofstream(other, std::ios::binary) << "[General]\r\nMode=Server Mode\r\n";
    const fs::path zero = path.string() + ".zero";
    // sizeof minus 1 drops the terminating zero; the embedded zero byte stays because the
    // string_view is given its length.
    constexpr char kWithZeroByte[] = "[MODE]\r\nMode=Server\0Mode\r\n";
    std::ofstream(zero, std::ios::binary) << std::string_view(kWithZeroByte, sizeof kWithZeroByte - 1);
    const fs::path folder = path.string() + ".d";
    fs::create_directory(folder);
    struct Case {
        fs::path file;
        std::string error;
    };
    const Case cases[] = {
        {path, "no configuration file at " + path.string()},
        {folder, "not a regular file"},
        {other, "none of the 19 sections"},
        {zero, "MODE/Mode holds a carriage return, a line feed or a zero byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(Run({"diff", Address(0), c.file.string()}), kFileFailed);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // Checked after all the cases: file errors are found before connecting, so the device log
    // stays empty.
    EXPECT_TRUE(simulator.ReceivedCommands(0).empty()) << "not even the login";
    fs::remove(other);
    fs::remove(zero);
    fs::remove(folder);
}

TEST_F(ShowDiffVerbsTest, ShowAndDiffFailWithTheCodesOfTheOtherVerbs)
{
    ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
    // The cut comes during the BIND query. Both verbs report it by section number and name and
    // leave out empty, so no partial output is written.
    simulator.SetFault(0, "bind", sim::Fault::Close(2));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", Address(0)}, std::vector<std::string>{"diff", Address(0), path.string()}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Run(args), kConnectionLost);
        EXPECT_EQ(err.str(), "quarnctl: the device closed the connection during section 5 (BIND)\n");
        EXPECT_EQ(out.str(), "");
    }
    simulator.ClearFaults();
    ::setenv("QUARN_PASSWORD", "wrong", 1);
    EXPECT_EQ(Run({"show", Address(0)}), kLoginRefused);
    EXPECT_EQ(Run({"diff", Address(0), path.string()}), kLoginRefused);

    struct Usage {
        std::vector<std::string> args;
        std::string error;
    };
    // show takes only HOST:PORT and diff needs a FILE as well; --dry-run is not a show option and
    // --json is not a backup option.
    const Usage usages[] = {
        {{"show"}, "show needs HOST:PORT"},
        {{"show", Address(0), path.string()}, "show needs HOST:PORT"},
        {{"diff", Address(0)}, "diff needs HOST:PORT and FILE"},
        {{"show", Address(0), "--dry-run"}, "unknown option --dry-run"},
        {{"diff", Address(0), path.string(), "--password", "x"}, "a password is never taken from an argument"},
        {{"backup", Address(0), path.string(), "--json"}, "unknown option --json"},
    };
    for (const Usage& usage : usages) {
        SCOPED_TRACE(usage.error);
        EXPECT_EQ(Run(usage.args), kUsage);
        EXPECT_NE(err.str().find(usage.error), std::string::npos) << err.str();
    }
}

TEST_F(ShowDiffVerbsTest, DryRunPrintsTheCommandsARestoreSendsAndSendsNone)
{
    // The route commands give the restore a multi-address line to replay.
    Configure(0, {"mode hub", "Port 1234", "bind printer 2000", "bind scanner 2001", "route multi", "route manual",
                  "route add 00:0B:24:00:00:01 00:0B:24:00:00:02 00:0B:24:00:00:03"});
    ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
    // Device 1's state before any restore is the baseline for proving that the dry run changes
    // nothing.
    ASSERT_EQ(Run({"show", Address(1)}), kDone) << err.str();
    const std::string untouched = out.str();

    ASSERT_EQ(Run({"restore", "--dry-run", Address(1), path.string()}), kDone) << err.str();
    const std::vector<std::string> planned = Lines(out.str());
    EXPECT_EQ(err.str(), "");
    // The dry run still logs in and sends "list", but nothing after it.
    EXPECT_TRUE(ReceivedAfterList(1).empty()) << "nothing sent after the check";
    ASSERT_EQ(Run({"show", Address(1)}), kDone) << err.str();
    EXPECT_EQ(out.str(), untouched);

    ASSERT_EQ(Run({"restore", Address(1), path.string()}), kDone) << err.str();
    // The planned lines, each ending in ';', must equal exactly what the real restore sends after
    // its "list".
    EXPECT_EQ(planned, ReceivedAfterList(1));
    EXPECT_NE(std::find(planned.begin(), planned.end(), "bind scanner 2001;"), planned.end());
    EXPECT_NE(std::find(planned.begin(), planned.end(), "route add 00:0B:24:00:00:01 00:0B:24:00:00:02 00:0B:24:00:00:03;"),
              planned.end());
    ASSERT_EQ(Run({"show", Address(1)}), kDone) << err.str();
    EXPECT_NE(out.str(), untouched) << "the real restore did change the device";
}

TEST_F(ShowDiffVerbsTest, DryRunIsRefusedWhileABluetoothSerialConnectionIsActive)
{
    ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
    // A nonempty bt.connections value makes device 1 refuse the restore. The refusal comes after
    // "list" even in a dry run, with kDeviceRefused and nothing on out.
    simulator.WithDeviceState(1, [](sim::DeviceState& state) { state.settings["bt.connections"] = "0|a|b\r\n"; });
    EXPECT_EQ(Run({"restore", Address(1), path.string(), "--dry-run"}), kDeviceRefused);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "quarnctl: You can't restore while bluetooth serial connected.\n");
    EXPECT_EQ(simulator.ReceivedCommands(1).back(), "list");
}

}  // namespace
}  // namespace quarn::cli

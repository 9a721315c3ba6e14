/*
 * Show and Diff parse a device verb's options, log in, and read the device's configuration into an
 * in-memory ProfileFile with the backup's queries, then either print it or compare it with a file.
 * Diff loads its file before connecting, so an unreadable file fails without contacting the
 * device. Text goes to out, either plain or as JSON built by hand with JsonString escaping.
 * Failures and notes go to err, and each verb returns an ExitCode. PrintPlannedRestore only lists
 * what a restore would send.
 */
#include "cli/show_diff_verbs.h"

#include "backup/backup.h"
#include "backup/restore.h"
#include "backup/restore_plan.h"
#include "cli/device_verb.h"
#include "cli/output_format.h"
#include "cli/quarnctl.h"

#include <optional>
#include <ostream>

namespace quarn::cli {

namespace {

// The device's configuration, collected with the backup's queries into memory. Returns
// kDone or the exit code of the failure.
int CollectConfiguration(const Arguments& parsed, ProfileFile& configuration, std::ostream& err)
{
    Console console;
    CommandChannel channel(console);
    // ConnectAndLogIn returns kDone (zero) on success, so this returns only a failure's exit code;
    // operands[0] is the HOST:PORT operand.
    if (const int failed = ConnectAndLogIn(parsed, parsed.operands[0], channel, err)) return failed;
    const BackupResult result = CollectBackup(channel, configuration);
    // Notes are reported before the status is checked, so they reach err even when the collection
    // failed.
    ReportNotes(result.notes, err);
    switch (result.status) {
    case BackupResult::Status::Done: return kDone;
    case BackupResult::Status::TimedOut:
        // A timeout caused by the device closing the connection gets kConnectionLost instead of
        // kNoAnswer.
        if (result.connectionLost) {
            return ReportLost(err, result.SectionName());
        }
        err << "quarnctl: no answer in time (" << result.Describe() << ")\n";
        return kNoAnswer;
    case BackupResult::Status::FileFailed: err << "quarnctl: " << result.error << "\n"; return kFileFailed;
    }
    // Reached only for a status outside the three handled ones, which is treated as no answer.
    return kNoAnswer;
}

std::string OptionalJson(const std::optional<std::string>& value) { return value ? JsonString(*value) : "null"; }

}  // namespace

std::string ConfigurationJson(const ProfileFile& configuration)
{
    std::string json = "{";
    bool firstSection = true;
    for (const std::string& section : configuration.Sections()) {
        // Every section after the first is preceded by a comma. For example, section a with k=v
        // and an empty section b give {"a": {"k": "v"}, "b": {}} with each section on its own
        // line.
        json += firstSection ? "\n  " : ",\n  ";
        json += JsonString(section) + ": {";
        bool firstKey = true;
        configuration.ForEachEntry(section, [&](std::string_view key, std::string_view value) {
            json += firstKey ? "" : ", ";
            json += JsonString(key) + ": " + JsonString(value);
            firstKey = false;
        });
        json += "}";
        firstSection = false;
    }
    // If firstSection is still true, there were no sections, and the result is "{}\n" rather than
    // an empty multi-line object.
    return json + (firstSection ? "}\n" : "\n}\n");
}

std::string DifferencesText(const std::vector<ConfigDifference>& differences)
{
    std::string text;
    // Names and values come from the device or the file: escaped as discover's fields are,
    // so that no control byte reaches the terminal and each difference stays one line.
    for (const ConfigDifference& difference : differences) {
        text.append(ChangeName(difference.change)).append(" [").append(TsvField(difference.section)).append("] ");
        text.append(TsvField(difference.key)).append(": ");
        switch (difference.change) {
        case ConfigDifference::Change::Changed:
            // Each case dereferences only the values its change kind carries: Changed uses both,
            // Added uses the device value, and Missing uses the file value.
            text.append(TsvField(*difference.fileValue)).append(" -> ").append(TsvField(*difference.deviceValue));
            break;
        case ConfigDifference::Change::Added: text.append(TsvField(*difference.deviceValue)); break;
        case ConfigDifference::Change::Missing: text.append(TsvField(*difference.fileValue)); break;
        }
        text += '\n';
    }
    return text;
}

std::string DifferencesJson(const std::vector<ConfigDifference>& differences)
{
    std::string json = "{\n  \"equal\": ";
    // "equal" is true exactly when Diff returns kDone.
    json += differences.empty() ? "true" : "false";
    json += ",\n  \"differences\": [";
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const ConfigDifference& difference = differences[i];
        json += i == 0 ? "\n    {" : ",\n    {";
        json += "\"change\": " + JsonString(ChangeName(difference.change));
        json += ", \"section\": " + JsonString(difference.section);
        json += ", \"key\": " + JsonString(difference.key);
        json += ", \"file\": " + OptionalJson(difference.fileValue);
        json += ", \"device\": " + OptionalJson(difference.deviceValue) + "}";
    }
    // An empty list closes as "[]"; otherwise the closing bracket goes on its own line.
    return json + (differences.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

int Show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    int code = kDone;
    const auto parsed = ParseDeviceVerb(args, {{"json"}, 1, "show needs HOST:PORT"}, err, code);
    if (!parsed) return code;
    ProfileFile configuration;
    if (const int failed = CollectConfiguration(*parsed, configuration, err)) return failed;
    // Flushed so the reply is complete on out before the exit code is returned.
    out << (parsed->Has("json") ? ConfigurationJson(configuration) : configuration.Text()) << std::flush;
    return kDone;
}

int Diff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    int code = kDone;
    // diff takes two operands: HOST:PORT and the path of the configuration file.
    const auto parsed = ParseDeviceVerb(args, {{"json"}, 2, "diff needs HOST:PORT and FILE"}, err, code);
    if (!parsed) return code;
    std::string error;
    const std::optional<ProfileFile> file = LoadConfigurationFile(parsed->operands[1], error);
    if (!file) {
        err << "quarnctl: " << error << "\n";
        return kFileFailed;
    }
    ProfileFile configuration;
    if (const int failed = CollectConfiguration(*parsed, configuration, err)) return failed;
    const std::vector<ConfigDifference> differences = CompareConfigurations(*file, configuration);
    out << (parsed->Has("json") ? DifferencesJson(differences) : DifferencesText(differences)) << std::flush;
    // The differences are printed in both cases; only the exit code tells a script whether they
    // were equal.
    return differences.empty() ? kDone : kDifferent;
}

int PrintPlannedRestore(const ProfileFile& file, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> notes;
    // Notes are reported after all the commands, so out holds only command lines.
    for (const std::string& line : PlannedRestoreCommands(file, &notes)) out << line << '\n';
    out << std::flush;
    ReportNotes(notes, err);
    return kDone;
}

}  // namespace quarn::cli

/*
 * Runs backup-all and restore-all across every device that a discovery request finds.
 * ParseFleetVerb checks the options, RunFleet sends discovery, FleetOf keeps one entry per MAC
 * address in MAC order, and RunAtOnce hands each entry to a pool of worker threads running
 * BackUpDevice or RestoreDevice, each device with a log stream of its own. The workers report
 * through Progress, which serialises writes to err and files each outcome under the device's
 * index. As a result the summary printed to out, as tab-separated lines or JSON, follows MAC order
 * and not finishing order.
 */
#include "cli/fleet_verbs.h"

#include "backup/backup.h"
#include "backup/config_compare.h"
#include "backup/restore.h"
#include "backup/restore_plan.h"
#include "cli/device_verb.h"
#include "cli/fleet_store.h"
#include "cli/output_format.h"
#include "cli/quarnctl.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <ostream>
#include <sstream>
#include <thread>

namespace quarn::cli {

namespace {

// Default and upper bound of --jobs, the number of devices worked on at once.
constexpr int kDefaultJobs = 8;
constexpr int kMostJobs = 256;

struct FleetDevice {
    DeviceRecord record;
    // Nothing when ParseMacAddress rejects record.macAddress; such a device is never merged with
    // another and ends as a failure.
    std::optional<MacAddress> mac;  // nothing when the reply held none

    // The form ConnectAndLogIn expects, which it splits again at the last colon.
    std::string HostPort() const { return record.ipAddress + ":" + record.controlPort; }
};

// One line of the summary.
struct DeviceOutcome {
    // outcome is one of "failed", "unchanged", "backed-up", "skipped", "dry-run" or "restored";
    // mac is the folder-style text when the address parsed, else the reply's raw text.
    std::string mac, name, address, outcome, file, reason;
};

// How progress is shown: a line per finished device, or on a terminal one live line that
// each finished device rewrites (a failure is kept on a line of its own).
enum class ProgressStyle { Lines, LiveLine };

struct FleetOptions {
    Arguments parsed;
    std::string directory;
    int jobs = kDefaultJobs;
    ProgressStyle progress = ProgressStyle::Lines;
};

// What is done to one device; messages for the device's log go to log.
using DeviceWork = std::function<DeviceOutcome(const FleetDevice& device, std::ostringstream& log)>;

// Each device once (the first reply of a MAC address wins), in the order of their MAC
// addresses; a reply without a usable one last.
std::vector<FleetDevice> FleetOf(const std::vector<DeviceRecord>& records)
{
    std::vector<FleetDevice> fleet;
    for (const DeviceRecord& record : records) {
        FleetDevice device{record, ParseMacAddress(record.macAddress)};
        // Only devices with a MAC take part in the check, so every reply without one is kept, and
        // a repeated MAC is dropped whatever its other fields say.
        const bool seen = device.mac && std::any_of(fleet.begin(), fleet.end(),
                                                    [&](const FleetDevice& other) { return other.mac == device.mac; });
        if (!seen) fleet.push_back(std::move(device));
    }
    // MACs compare byte by byte as std::array, and a device with a MAC sorts before one without;
    // two without keep their discovery order because the sort is stable, so [none, 02-.., 01-..]
    // becomes [01-.., 02-.., none].
    std::stable_sort(fleet.begin(), fleet.end(), [](const FleetDevice& a, const FleetDevice& b) {
        if (a.mac && b.mac) return *a.mac < *b.mac;
        return a.mac.has_value() && !b.mac.has_value();
    });
    return fleet;
}

DeviceOutcome OutcomeOf(const FleetDevice& device)
{
    DeviceOutcome outcome;
    outcome.mac = device.mac ? MacFolderName(*device.mac) : device.record.macAddress;
    outcome.name = device.record.friendlyName;
    outcome.address = device.HostPort();
    return outcome;
}

DeviceOutcome Failed(DeviceOutcome outcome, std::string reason)
{
    outcome.outcome = "failed";
    outcome.reason = std::move(reason);
    return outcome;
}

// The last "quarnctl: ..." message in a device's log, on one line and without the prefix:
// the reason of its failure.
std::string LastMessage(const std::string& log)
{
    constexpr std::string_view kPrefix = "quarnctl: ";
    const std::size_t at = log.rfind(kPrefix);
    // A log with no message at all gives the bare word "failed".
    if (at == std::string::npos) return "failed";
    std::string message = log.substr(at + kPrefix.size());
    while (!message.empty() && message.back() == '\n') message.pop_back();
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message;
}

// Collects the outcomes of the devices as they finish, and says so on err, one whole
// line at a time (with --log after the device's console).
class Progress {
public:
    // With --log, the device's console text is written before each report and would land inside a
    // live line, so Lines is forced then.
    Progress(std::ostream& err, std::size_t total, bool withLog, ProgressStyle style)
        : err_(err), outcomes_(total), withLog_(withLog), style_(withLog ? ProgressStyle::Lines : style)
    {
    }

    void Finished(std::size_t index, DeviceOutcome outcome, const std::string& log)
    {
        // Called from the worker threads; the lock keeps each device's log and report line
        // together and guards finished_, outcomes_ and liveLineOpen_.
        const std::lock_guard lock(mutex_);
        // finished_ counts completions, so "3 of 8" means three devices are done, not that this is
        // the third in MAC order.
        ++finished_;
        if (withLog_) err_ << log;
        const bool failed = outcome.outcome == "failed";
        if (style_ == ProgressStyle::LiveLine) err_ << "\r\033[K";  // back to the line's start, and clear it
        err_ << finished_ << " of " << outcomes_.size() << ": " << outcome.mac << " " << TsvField(outcome.name) << " "
             << outcome.address << " " << outcome.outcome;
        if (!outcome.file.empty()) err_ << " " << TsvField(outcome.file);
        if (!outcome.reason.empty()) err_ << ": " << TsvField(outcome.reason);
        // A failure ends with a newline and so stays on screen; a success leaves the cursor on the
        // line for the next report to overwrite.
        liveLineOpen_ = style_ == ProgressStyle::LiveLine && !failed;
        if (!liveLineOpen_) err_ << "\n";
        err_ << std::flush;
        // Stored by index rather than appended, so outcomes_ follows fleet order whatever order
        // the threads finish in.
        outcomes_[index] = std::move(outcome);
    }

    // Once every device has finished: ends the live line, and returns the outcomes.
    const std::vector<DeviceOutcome>& Outcomes()
    {
        // Takes no lock: RunFleet calls it only after RunAtOnce has joined every thread.
        if (liveLineOpen_) err_ << "\n" << std::flush;
        liveLineOpen_ = false;
        return outcomes_;
    }

private:
    std::mutex mutex_;
    std::ostream& err_;
    std::vector<DeviceOutcome> outcomes_;
    std::size_t finished_ = 0;
    bool withLog_;
    ProgressStyle style_;
    bool liveLineOpen_ = false;
};

// Runs work(0) to work(count - 1), at most jobs at a time, and returns when all are done.
void RunAtOnce(std::size_t count, int jobs, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        // next++ is an atomic fetch-and-increment, so each index goes to exactly one worker, and a
        // worker stops at the first index at or past count.
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::jthread> threads;
    // No more threads than items: count 3 with jobs 8 starts 3 threads, and count 0 starts none.
    const std::size_t threadCount = std::min(count, static_cast<std::size_t>(jobs));
    // The jthreads join when the vector is destroyed at the end of the function, which is what
    // makes it return only once every item is done.
    for (std::size_t t = 0; t < threadCount; ++t) threads.emplace_back(worker);
}

std::string SummaryLines(const std::vector<DeviceOutcome>& outcomes)
{
    std::string text;
    for (const DeviceOutcome& o : outcomes) {
        // Six tab-separated fields per device, each passed through TsvField, with the reason last
        // and ended by a newline instead of a tab.
        for (const std::string* field : {&o.mac, &o.name, &o.address, &o.outcome, &o.file}) text += TsvField(*field) + "\t";
        text += TsvField(o.reason) + "\n";
    }
    return text;
}

std::string SummaryJson(const std::vector<DeviceOutcome>& outcomes)
{
    std::string text = "[";
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const DeviceOutcome& o = outcomes[i];
        const std::pair<const char*, const std::string*> keys[] = {
            {"mac", &o.mac},         {"name", &o.name}, {"address", &o.address},
            {"outcome", &o.outcome}, {"file", &o.file}, {"reason", &o.reason},
        };
        // Each object sits on its own line after the "[", separated by commas; no outcomes gives
        // "[]\n", and two give "[\n  {...},\n  {...}\n]\n".
        text += i == 0 ? "\n  {" : ",\n  {";
        for (std::size_t k = 0; k < std::size(keys); ++k) {
            text += k == 0 ? "" : ", ";
            text += JsonString(keys[k].first) + ": " + JsonString(*keys[k].second);
        }
        text += "}";
    }
    return text + (outcomes.empty() ? "]\n" : "\n]\n");
}

// The login options, --address, --port, --jobs, --json and the verb's own; one operand,
// DIR. The password file is read once here, so that one that cannot be read is found
// before any device is contacted.
std::optional<FleetOptions> ParseFleetVerb(const std::string& verb, const std::vector<std::string>& args,
                                           std::set<std::string> flags, bool errIsTerminal, std::ostream& err, int& code)
{
    flags.insert("json");
    // One operand, DIR; the fleet values --address, --port and --jobs join the login options, and
    // --json joins the verb's own flags.
    auto parsed = ParseDeviceVerb(args, {std::move(flags), 1, verb + " needs DIR", {"address", "port", "jobs"}}, err, code);
    if (!parsed) return std::nullopt;
    const auto jobs = ParseNumber(parsed->Value("jobs").value_or(std::to_string(kDefaultJobs)), 1, kMostJobs);
    if (!jobs) {
        code = Usage(err, "--jobs takes a number from 1 to " + std::to_string(kMostJobs));
        return std::nullopt;
    }
    // The password read here is discarded; each device reads it again in ConnectAndLogIn.
    if (!ReadPassword(*parsed, err)) {
        code = kUsage;
        return std::nullopt;
    }
    std::string directory = parsed->operands[0];
    // A live line only when err is a terminal, where "\r" and the clearing sequence take effect.
    const ProgressStyle progress = errIsTerminal ? ProgressStyle::LiveLine : ProgressStyle::Lines;
    return FleetOptions{std::move(*parsed), std::move(directory), *jobs, progress};
}

// Discovery, then the work on every device found, then the summary. Exit code: kDone when
// no device failed, kConnectionLost when some did, kNoAnswer when none answered.
int RunFleet(const FleetOptions& options, const DeviceWork& work, std::ostream& out, std::ostream& err)
{
    int code = kDone;
    // FindDevices sets code for its own failures, and that code is returned as it is.
    const auto records = FindDevices(options.parsed, err, code);
    if (!records) return code;
    if (records->empty()) {
        err << "quarnctl: no device answered the discovery request\n";
        return kNoAnswer;
    }
    const std::vector<FleetDevice> fleet = FleetOf(*records);
    // The difference counts only dropped repeats, since FleetOf keeps every reply that has no MAC.
    if (const std::size_t repeated = records->size() - fleet.size(); repeated > 0) {
        err << "quarnctl: note: " << repeated
            << " discovery replies named a MAC address that an earlier reply had named; each MAC address is served once\n";
    }
    Progress progress(err, fleet.size(), options.parsed.Has("log"), options.progress);
    RunAtOnce(fleet.size(), options.jobs, [&](std::size_t i) {
        // Each device writes to a stream of its own, so concurrent logins do not interleave on
        // err; Progress prints the whole log at once.
        std::ostringstream log;
        DeviceOutcome outcome = work(fleet[i], log);
        progress.Finished(i, std::move(outcome), log.str());
    });
    const std::vector<DeviceOutcome>& outcomes = progress.Outcomes();
    // The summary goes to out, apart from the progress on err, and only after every device has
    // finished.
    out << (options.parsed.Has("json") ? SummaryJson(outcomes) : SummaryLines(outcomes)) << std::flush;
    const bool anyFailed =
        std::any_of(outcomes.begin(), outcomes.end(), [](const DeviceOutcome& o) { return o.outcome == "failed"; });
    return anyFailed ? kConnectionLost : kDone;
}

std::string BackupFailure(const BackupResult& result)
{
    // Only a lost connection or a timeout reaches here, since BackUpDevice calls this only for a
    // result that is not Done.
    if (result.connectionLost) return "the device closed the connection during " + result.SectionName();
    return "Backup is timeout. Check Velmo-Quarn and Try again. (" + result.Describe() + ")";
}

// The file latest.qcf leads to when it holds exactly the collected configuration.
std::optional<std::string> UnchangedBackup(const FleetStore& store, const MacAddress& mac, const ProfileFile& collected)
{
    const auto latest = store.LatestFile(mac);
    if (!latest) return std::nullopt;
    // Nothing when there is no latest backup, when it cannot be loaded, or when its configuration
    // differs; BackUpDevice then saves a new file.
    const auto file = ProfileFile::Load(*latest);
    if (!file || !ConfigurationsEqual(*file, collected)) return std::nullopt;
    return latest;
}

DeviceOutcome BackUpDevice(const FleetOptions& options, const FleetStore& store, const FleetDevice& device,
                           std::ostringstream& log)
{
    DeviceOutcome outcome = OutcomeOf(device);
    if (!device.mac) return Failed(std::move(outcome), "its discovery reply holds no MAC address");
    Console console;
    CommandChannel channel(console);
    // ConnectAndLogIn writes its reasons to log, and LastMessage takes the failure text from
    // there.
    if (ConnectAndLogIn(options.parsed, device.HostPort(), channel, log) != kDone) {
        return Failed(std::move(outcome), LastMessage(log.str()));
    }
    ProfileFile collected;
    const BackupResult result = CollectBackup(channel, collected);
    // The connection is closed as soon as the configuration is collected, before the comparison
    // and the file writes.
    channel.CloseConnection();
    ReportNotes(result.notes, log);
    if (result.status != BackupResult::Status::Done) return Failed(std::move(outcome), BackupFailure(result));

    if (options.parsed.Has("if-changed")) {
        // With --if-changed and an equal latest backup, nothing is written and the existing file
        // is reported.
        if (auto same = UnchangedBackup(store, *device.mac, collected)) {
            outcome.outcome = "unchanged";
            outcome.file = std::move(*same);
            return outcome;
        }
    }
    std::string error;
    // The file name comes from the time of saving, and Save serialises the writes of all the
    // workers.
    auto saved = store.Save(*device.mac, collected.Text(), std::chrono::system_clock::now(), error);
    if (!saved) return Failed(std::move(outcome), error);
    outcome.outcome = "backed-up";
    outcome.file = std::move(*saved);
    return outcome;
}

DeviceOutcome RestoreDevice(const FleetOptions& options, const FleetStore& store, const FleetDevice& device,
                            std::ostringstream& log)
{
    DeviceOutcome outcome = OutcomeOf(device);
    if (!device.mac) return Failed(std::move(outcome), "its discovery reply holds no MAC address");
    const std::string latest = store.LatestPath(*device.mac);
    std::error_code ignored;
    // symlink_status does not follow the link, so a latest.qcf whose target is gone still counts
    // as a backup and goes on to LoadConfigurationFile instead of being skipped.
    if (!std::filesystem::exists(std::filesystem::symlink_status(latest, ignored))) {
        outcome.outcome = "skipped";
        outcome.reason = "no backup";
        return outcome;
    }
    // Falls back to the link's own path when it cannot be resolved to a regular file.
    outcome.file = store.LatestFile(*device.mac).value_or(latest);
    std::string error;
    // The file is loaded before connecting, so a backup that cannot be loaded costs no login.
    const std::optional<ProfileFile> file = LoadConfigurationFile(latest, error);
    if (!file) return Failed(std::move(outcome), error);

    Console console;
    CommandChannel channel(console);
    if (ConnectAndLogIn(options.parsed, device.HostPort(), channel, log) != kDone) {
        return Failed(std::move(outcome), LastMessage(log.str()));
    }
    const bool dryRun = options.parsed.Has("dry-run");
    RestoreResult result;
    std::size_t planned = 0;
    // When CheckRestoreAllowed returns false, whatever it put in result is what ReportRestore
    // reports, and nothing is replayed; a dry run only counts the commands that the plan would
    // send.
    if (CheckRestoreAllowed(channel, result)) {
        if (dryRun) {
            planned = PlannedRestoreCommands(*file, &result.notes).size();
        } else {
            result = ReplayProfile(channel, *file);
        }
    }
    // ReportRestore writes its messages to the device's log, and the last of them becomes the
    // reason.
    if (ReportRestore(result, log) != kDone) return Failed(std::move(outcome), LastMessage(log.str()));
    outcome.outcome = dryRun ? "dry-run" : "restored";
    if (dryRun) outcome.reason = std::to_string(planned) + " commands";
    return outcome;
}

}  // namespace

int BackupAll(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    int code = kDone;
    const auto options = ParseFleetVerb("backup-all", args, {"if-changed"}, errIsTerminal, err, code);
    if (!options) return code;
    const FleetStore store(options->directory);
    std::string error;
    // The folder is created and probed before discovery, so an unusable folder is reported before
    // any device is contacted.
    if (!store.PrepareForWriting(error)) {
        err << "quarnctl: " << error << "\n";
        return kFileFailed;
    }
    // The lambda holds options and store by reference; both stay alive until RunFleet returns.
    return RunFleet(
        *options, [&](const FleetDevice& device, std::ostringstream& log) { return BackUpDevice(*options, store, device, log); },
        out, err);
}

int RestoreAll(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    int code = kDone;
    const auto options = ParseFleetVerb("restore-all", args, {"dry-run"}, errIsTerminal, err, code);
    if (!options) return code;
    const FleetStore store(options->directory);
    std::string error;
    // A restore only reads, so the folder just has to exist and be readable, and nothing is
    // created.
    if (!store.CheckReadable(error)) {
        err << "quarnctl: " << error << "\n";
        return kFileFailed;
    }
    return RunFleet(
        *options, [&](const FleetDevice& device, std::ostringstream& log) { return RestoreDevice(*options, store, device, log); },
        out, err);
}

}  // namespace quarn::cli

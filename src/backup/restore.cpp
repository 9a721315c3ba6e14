/*
 * Replays a configuration file on a device as set commands through a CommandChannel, after a
 * "list" check and a check of the file itself. Restore runs CheckRestoreAllowed, then
 * LoadConfigurationFile, which applies WhyNotRestorable, then ReplayProfile. ReplayProfile's
 * Replay object walks the steps in a fixed order: the mode, the port settings, the BIND and SERV
 * lists, the other settings, the route table and a closing "mode". Every value is taken through
 * ProfileFile::Read, so it is cut to 49 characters. The first command that gets no reply, or
 * during which the connection is lost, ends the replay, and the RestoreResult records that command
 * and what the window should do.
 */
#include "backup/restore.h"

#include "backup/backup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <unordered_set>

namespace quarn {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The length of a decimal number at the start of text, without leading zeros (keys are
// written as to_string(i)); 0 when there is none.
std::size_t EntryNumberLength(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
    // Example: "12Name" gives 2 and "0Name" gives 1, but "012Name" gives 0, so a key with a
    // leading zero is not taken as entry 12.
    if (length > 1 && text[0] == '0') return 0;
    return length;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Both characters go through unsigned char because tolower is undefined for negative
        // values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// The entry numbers below count that the section holds under a key "<number><suffix>"
// for either suffix, in increasing order. Found from the keys present, so a SUM far
// beyond them costs nothing.
std::vector<std::size_t> EntriesPresent(const ProfileFile& file, std::string_view section,
                                        std::array<std::string_view, 2> suffixes, std::size_t count)
{
    std::vector<std::size_t> entries;
    // Keys come in file order, so numbers may repeat or be out of order; the sort and unique below
    // handle both.
    file.ForEachEntry(section, [&](std::string_view key, std::string_view) {
        const std::size_t digits = EntryNumberLength(key);
        // At most nine digits are taken, so the number given to ListCount stays below its 10^9
        // stop.
        if (digits == 0 || digits > 9) return;
        const std::string_view suffix = key.substr(digits);
        if (!EqualIgnoringCase(suffix, suffixes[0]) && !EqualIgnoringCase(suffix, suffixes[1])) return;
        const std::size_t number = ListCount(key.substr(0, digits));
        // Example: SUM 3 with keys 0Name, 0Port, 2Port and 5Name pushes 0, 0 and 2 (5 is not below
        // 3), which become {0, 2} after the sort and unique.
        if (number < count) entries.push_back(number);
    });
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

// One settings command: the stem, then the values of the listed keys in section, separated by
// blanks; the first empty key ends the list, so unused slots stay default.
struct ValueStep {
    std::string_view stem;  // ends in a blank
    std::string_view section;
    std::array<std::string_view, 4> keys;
};

// Holds the channel, the file and the progress callback by reference for one Run, and gathers the
// outcome in result_, which the step that stops the replay fills in.
class Replay {
public:
    Replay(CommandChannel& channel, const ProfileFile& file, const RestoreProgress& progress)
        : channel_(channel), file_(file), progress_(progress)
    {
    }

    RestoreResult Run();

private:
    // Timeout makes a failed command ask the window to post its time-out; TimeoutNoPost, used for
    // each route add, leaves postTimeout false.
    enum class Check { Timeout, TimeoutNoPost };

    std::string Value(std::string_view section, std::string_view key) const { return file_.Read(section, key); }
    // Sends one command with time-out 10. False when the restore ends here.
    bool Send(const std::string& command, Check check = Check::Timeout);
    bool Send(const std::string& command, std::string& reply, Check check);
    void Step(std::size_t step, std::string_view name)
    {
        if (progress_) progress_(step, name);
    }

    bool ModeSteps();
    bool ValueSteps(const ValueStep& step);
    bool BindList();
    bool ServList();
    bool RouteTable();
    void Note(std::string note)
    {
        channel_.GetConsole().AppendLog(note + "\r\n");
        result_.notes.push_back(std::move(note));
    }
    // The entries of a list section to send, and a note when its SUM counts more.
    std::vector<std::size_t> ListEntries(std::string_view section, std::array<std::string_view, 2> suffixes);

    CommandChannel& channel_;
    const ProfileFile& file_;
    const RestoreProgress& progress_;
    RestoreResult result_;
};

bool Replay::Send(const std::string& command, Check check)
{
    std::string reply;
    return Send(command, reply, check);
}

bool Replay::Send(const std::string& command, std::string& reply, Check check)
{
    reply = channel_.SendCommand(command, kRestoreCommandTimeout);
    ++result_.commandsSent;
    // An empty reply counts as a time-out, and so does any reply while the channel reports the
    // connection lost.
    if (!reply.empty() && !channel_.ConnectionLost()) return true;
    result_.status = RestoreResult::Status::TimedOut;
    result_.command = command;
    result_.connectionLost = channel_.ConnectionLost();
    result_.message = kRestoreTimeoutMessage;
    result_.postTimeout = check == Check::Timeout;
    return false;
}

std::vector<std::size_t> Replay::ListEntries(std::string_view section, std::array<std::string_view, 2> suffixes)
{
    // A missing SUM reads as "", which ListCount takes as 0, so no entry is sent. Example: SUM "4"
    // with only entries 0 and 1 present returns {0, 1}, and the note on the console and in result_
    // says 2 of 4.
    const std::size_t count = ListCount(Value(section, "SUM"));
    std::vector<std::size_t> entries = EntriesPresent(file_, section, suffixes, count);
    if (entries.size() < count) {
        Note(std::string(section) + ": SUM is " + std::to_string(count) + ", but the section holds " +
             std::to_string(entries.size()) + " of those entries; only those are restored.");
    }
    return entries;
}

bool Replay::ModeSteps()
{
    const std::string mode = Value("MODE", "Mode");
    // The mode names are compared exactly, case included.
    if (mode == "Client Mode") {
        if (!Send("serv " + Value("SERV", "Client Server") + ";\r\n")) return false;
        if (!Send("mode client;\r\n")) return false;
    }
    if (mode == "Repeater Mode") {
        if (!Send("station " + Value("STATION", "Station") + ";\r\n")) return false;
        if (!Send("mode repeater;\r\n")) return false;
    }
    if (mode == "RS232 Mode") {
        std::string reply;
        if (!Send("mode RS232;\r\n", reply, Check::Timeout)) return false;
        // Only a reply beginning with +OK lets the restore go on; any other answer ends it with
        // Rs232Refused and message 184, with postTimeout left false.
        if (!StartsWith(reply, "+OK")) {
            result_.status = RestoreResult::Status::Rs232Refused;
            result_.command = "mode RS232;\r\n";
            result_.message = kRestoreRs232Message;
            return false;
        }
    }
    // Serial Hub Mode is sent as "mode hub" and ends the mode steps here.
    if (mode == "Serial Hub Mode") return Send("mode hub;\r\n");
    return Send("mode " + Value("MODE", "Mode") + ";\r\n");
}

bool Replay::ValueSteps(const ValueStep& step)
{
    // The stem already ends in a blank, so only later values need a separator. Example: VERTEX
    // with VertexPort a and VertexMax b sends "vertex a b;\r\n".
    std::string command(step.stem);
    bool first = true;
    for (const std::string_view key : step.keys) {
        if (key.empty()) break;
        if (!first) command += ' ';
        command += Value(step.section, key);
        first = false;
    }
    return Send(command + ";\r\n");
}

bool Replay::BindList()
{
    // Entries go in increasing number, not file order; a missing Name or Port reads as "".
    for (const std::size_t i : ListEntries("BIND", {"Name", "Port"})) {
        const std::string index = std::to_string(i);
        if (!Send("bind " + Value("BIND", index + "Name") + " " + Value("BIND", index + "Port") + ";\r\n")) return false;
    }
    return true;
}

// The backup writes each server entry under the index the device gave it, which need
// not run 0, 1, 2, ...; so the entries are the ...Name/...Server pairs that are actually
// in the section, in file order.
bool Replay::ServList()
{
    std::vector<std::string> indices;
    std::unordered_set<std::string> seen;
    file_.ForEachEntry("SERV", [&](std::string_view key, std::string_view) {
        // Client Server belongs to the mode step, though it also ends in "Server", so it is not
        // taken as a list entry.
        if (key == "Client Server") return;
        std::string_view index = key;
        if (EndsWith(index, "Name")) {
            index.remove_suffix(4);
        } else if (EndsWith(index, "Server")) {
            index.remove_suffix(6);
        } else {
            return;
        }
        // The index is the key without its suffix; the set keeps each index once, where it first
        // appears, whether it was found through Name or through Server.
        if (seen.emplace(index).second) indices.emplace_back(index);
    });
    const std::size_t count = ListCount(Value("SERV", "SUM"));
    bool numbered = indices.size() == count;
    // Example: indices "3" and "7" with SUM 2 fail at "3" != "0", so the note names both; indices
    // "0" and "1" with SUM 2 need no note.
    for (std::size_t i = 0; numbered && i < indices.size(); ++i) numbered = indices[i] == std::to_string(i);
    if (!numbered) {
        // The first keys tell enough; a hostile file may hold a great many.
        constexpr std::size_t kKeysNamed = 20;
        std::string note = "SERV: " + std::to_string(indices.size()) + " entries restored under the keys";
        for (std::size_t i = 0; i < std::min(indices.size(), kKeysNamed); ++i) note += " " + indices[i];
        if (indices.size() > kKeysNamed) note += " and " + std::to_string(indices.size() - kKeysNamed) + " more";
        note += " (SUM " + std::to_string(count) + ")";
        result_.notes.push_back(note);
    }
    for (const std::string& index : indices) {
        // Each entry sends its Server value first, then its Name.
        if (!Send("Serv " + Value("SERV", index + "Server") + " " + Value("SERV", index + "Name") + ";\r\n")) return false;
    }
    return true;
}

bool Replay::RouteTable()
{
    std::vector<std::size_t> entries = ListEntries("ROUTE", {"From", "To"});
    // The cap also bounds the nested loop below to 500 × 500 comparisons.
    if (entries.size() > kRestoreRouteCapacity) {
        Note("ROUTE holds " + std::to_string(entries.size()) + " entries; only the first " +
             std::to_string(kRestoreRouteCapacity) + " are restored.");
        entries.resize(kRestoreRouteCapacity);
    }
    const std::size_t count = entries.size();
    std::vector<std::string> from(count), to(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string index = std::to_string(entries[i]);
        from[i] = Value("ROUTE", index + "From");
        to[i] = Value("ROUTE", index + "To");
    }
    // route multi and route manual are sent before any route add.
    if (!Send("route multi;\r\n")) return false;
    if (!Send("route manual;\r\n")) return false;
    // One command per entry, listing every to whose from equals that entry's from. Example: from
    // A, B, A and to x, y, z give "route add A x z" for entry 0 and "route add B y" for entry 1.
    for (std::size_t k = 0; k < count; ++k) {
        std::string command = "route add " + from[k];
        for (std::size_t j = 0; j < count; ++j) {
            if (from[j] == from[k]) command += " " + to[j];
        }
        if (!Send(command + ";\r\n", Check::TimeoutNoPost)) return false;
    }
    return true;
}

RestoreResult Replay::Run()
{
    // Steps 2 to 4; kSettingSteps below are steps 7 to 18, with BIND and SERV between them.
    static constexpr std::array<ValueStep, 3> kServerSteps = {{
        {"Port ", "PORT", {"Port"}},
        {"prsv ", "PRSV", {"Prsv"}},
        {"kato ", "KATO", {"Kato"}},
    }};
    static constexpr std::array<ValueStep, 12> kSettingSteps = {{
        {"Rept ", "REPT", {"Rept"}},
        {"psist ", "PSIST", {"Psist"}},
        {"vertex ", "VERTEX", {"VertexPort", "VertexMax"}},
        {"station ", "STATION", {"Station"}},
        {"rs232 ", "RS232", {"BaudRate", "Data", "Flow"}},
        {"btname ", "BTNAME", {"Btname"}},
        {"maxdt ", "MAXDT", {"Maxdt"}},
        {"linkto ", "LINKTO", {"Timeout"}},
        {"scan ", "SCAN", {"Scan"}},
        {"secu ", "SECU", {"Level"}},
        {"pair ", "PAIR", {"Pair"}},
        {"pinq ", "PINQ", {"Pinq", "Interval", "Length", "IAC"}},
    }};

    // Steps count from 1 and end at kRestoreSteps, 20, with the closing mode.
    std::size_t step = 1;
    Step(step++, "MODE");
    if (!ModeSteps()) return result_;
    for (const ValueStep& value : kServerSteps) {
        Step(step++, value.section);
        if (!ValueSteps(value)) return result_;
    }
    Step(step++, "BIND");
    if (!BindList()) return result_;
    Step(step++, "SERV");
    if (!ServList()) return result_;
    for (const ValueStep& value : kSettingSteps) {
        Step(step++, value.section);
        if (!ValueSteps(value)) return result_;
    }
    Step(step++, "ROUTE");
    if (!RouteTable()) return result_;
    Step(step, "mode");
    // The closing "mode" has no ";" and its return is not checked, but a failure still sets
    // result_ to TimedOut.
    Send("mode\r\n");
    return result_;
}

}  // namespace

// Example: "12abc" gives 12, and "" or "x" gives 0. The loop stops once count passes 10^9, so
// "12345678901" stops after ten digits at 1234567890.
std::size_t ListCount(std::string_view sum)
{
    std::size_t count = 0;
    for (const char c : sum) {
        if (c < '0' || c > '9') break;
        count = count * 10 + static_cast<std::size_t>(c - '0');
        if (count > 1000000000) break;
    }
    return count;
}

std::string RestoreResult::Describe() const
{
    // Trailing CR and LF are stripped so the command shows on one line.
    std::string line = command;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    switch (status) {
    case Status::Done: return "done";
    case Status::Connected: return "a Bluetooth serial connection is active (\"list\" was not answered with +OK)";
    case Status::ListUnanswered: return "no answer to \"list\"";
    case Status::TimedOut: return "time-out at \"" + line + "\"";
    case Status::Rs232Refused: return "the device refused \"" + line + "\"";
    case Status::FileFailed: return error;
    }
    return {};
}

std::string WhyNotRestorable(const ProfileFile& file)
{
    // Only the sections named in kBackupSections are checked.
    bool anySection = false;
    std::string refused;
    for (const BackupSection& section : kBackupSections) {
        if (!file.HasSection(section.name)) continue;
        anySection = true;
        file.ForEachEntry(section.name, [&](std::string_view key, std::string_view value) {
            // The value as the restore reads it into its buffer.
            value = value.substr(0, ProfileFile::kValueBuffer - 1);
            // The length 3 keeps the zero byte in the set, and only the first bad value is
            // reported. Example: a value with a CR at position 60 passes, since the restore reads
            // only its first 49 characters.
            if (refused.empty() && value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
                refused = "the value of " + std::string(section.name) + "/" + std::string(key) +
                          " holds a carriage return, a line feed or a zero byte";
            }
        });
        if (!refused.empty()) return refused;
    }
    // A file with none of the sections, an empty one included, is refused here.
    if (!anySection) return "none of the 19 sections of a configuration file is in it";
    return {};
}

std::optional<ProfileFile> LoadConfigurationFile(const std::string& path, std::string& error)
{
    std::error_code ignored;
    // Checked first because ProfileFile::Load gives an empty profile for a missing file, which
    // would otherwise be reported as holding none of the sections.
    if (!std::filesystem::exists(path, ignored)) {
        error = "no configuration file at " + path;
        return std::nullopt;
    }
    std::optional<ProfileFile> file = ProfileFile::Load(path, &error);
    if (!file) return std::nullopt;
    if (const std::string why = WhyNotRestorable(*file); !why.empty()) {
        error = path + " is not a configuration file that can be restored: " + why;
        return std::nullopt;
    }
    return file;
}

bool CheckRestoreAllowed(CommandChannel& channel, RestoreResult& result)
{
    const std::string reply = channel.SendCommand("list\r\n", kRestoreCheckTimeout);
    ++result.commandsSent;
    if (StartsWith(reply, "+OK")) return true;
    // Either way the window shows 185 and disables Restore; the status only tells whether "list"
    // was answered.
    result.status = reply.empty() ? RestoreResult::Status::ListUnanswered : RestoreResult::Status::Connected;
    result.connectionLost = channel.ConnectionLost();
    result.command = "list\r\n";
    result.message = kRestoreConnectedMessage;
    result.disableRestore = true;
    return false;
}

RestoreResult ReplayProfile(CommandChannel& channel, const ProfileFile& file, const RestoreProgress& progress)
{
    return Replay(channel, file, progress).Run();
}

RestoreResult Restore(CommandChannel& channel, const std::string& path, const RestoreProgress& progress)
{
    RestoreResult result;
    // The check runs before the file is read, so even a refused file costs one command.
    if (!CheckRestoreAllowed(channel, result)) return result;
    const std::optional<ProfileFile> file = LoadConfigurationFile(path, result.error);
    if (!file) {
        result.status = RestoreResult::Status::FileFailed;
        return result;
    }
    RestoreResult replayed = ReplayProfile(channel, *file, progress);
    // The replay counts from 0, so the check's command is added here.
    replayed.commandsSent += result.commandsSent;
    return replayed;
}

}  // namespace quarn

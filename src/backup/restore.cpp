#include "backup/restore.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

namespace quarn {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

struct ValueStep {
    std::string_view stem;  // ends in a blank
    std::string_view section;
    std::array<std::string_view, 4> keys;
};

class Replay {
public:
    Replay(CommandChannel& channel, const ProfileFile& file, const RestoreProgress& progress)
        : channel_(channel), file_(file), progress_(progress)
    {
    }

    RestoreResult Run();

private:
    enum class Check { Timeout, TimeoutNoPost, Nothing };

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
    if (!reply.empty() || check == Check::Nothing) return true;
    result_.status = RestoreResult::Status::TimedOut;
    result_.command = command;
    result_.message = kRestoreTimeoutMessage;
    result_.postTimeout = check == Check::Timeout;
    return false;
}

bool Replay::ModeSteps()
{
    const std::string mode = Value("MODE", "Mode");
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
        if (!StartsWith(reply, "+OK")) {
            result_.status = RestoreResult::Status::Rs232Refused;
            result_.command = "mode RS232;\r\n";
            result_.message = kRestoreRs232Message;
            return false;
        }
    }
    if (mode == "Serial Hub Mode") return Send("mode hub;\r\n");
    return Send("mode " + Value("MODE", "Mode") + ";\r\n");
}

bool Replay::ValueSteps(const ValueStep& step)
{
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
    const std::size_t count = ListCount(Value("BIND", "SUM"));
    for (std::size_t i = 0; i < count; ++i) {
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
    for (const std::string& key : file_.Keys("SERV")) {
        if (key == "Client Server") continue;
        std::string_view index = key;
        if (EndsWith(index, "Name")) {
            index.remove_suffix(4);
        } else if (EndsWith(index, "Server")) {
            index.remove_suffix(6);
        } else {
            continue;
        }
        if (std::find(indices.begin(), indices.end(), index) == indices.end()) indices.emplace_back(index);
    }
    const std::size_t count = ListCount(Value("SERV", "SUM"));
    bool numbered = indices.size() == count;
    for (std::size_t i = 0; numbered && i < indices.size(); ++i) numbered = indices[i] == std::to_string(i);
    if (!numbered) {
        std::string note = "SERV: " + std::to_string(indices.size()) + " entries restored under the keys";
        for (const std::string& index : indices) note += " " + index;
        note += " (SUM " + std::to_string(count) + ")";
        result_.notes.push_back(note);
    }
    for (const std::string& index : indices) {
        if (!Send("Serv " + Value("SERV", index + "Server") + " " + Value("SERV", index + "Name") + ";\r\n")) return false;
    }
    return true;
}

bool Replay::RouteTable()
{
    std::size_t count = ListCount(Value("ROUTE", "SUM"));
    if (count > kRestoreRouteCapacity) {
        const std::string note = "ROUTE holds " + std::to_string(count) + " entries; only the first " +
                                 std::to_string(kRestoreRouteCapacity) + " are restored.";
        channel_.GetConsole().AppendLog(note + "\r\n");
        result_.notes.push_back(note);
        count = kRestoreRouteCapacity;
    }
    std::vector<std::string> from(count), to(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string index = std::to_string(i);
        from[i] = Value("ROUTE", index + "From");
        to[i] = Value("ROUTE", index + "To");
    }
    Send("route multi;\r\n", Check::Nothing);
    Send("route manual;\r\n", Check::Nothing);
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
    Send("mode\r\n", Check::Nothing);
    return result_;
}

}  // namespace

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
    std::string line = command;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    switch (status) {
    case Status::Done: return "done";
    case Status::Connected: return "a Bluetooth serial connection is active (\"list\" was not answered with +OK)";
    case Status::TimedOut: return "time-out at \"" + line + "\"";
    case Status::Rs232Refused: return "the device refused \"" + line + "\"";
    case Status::FileFailed: return error;
    }
    return {};
}

bool CheckRestoreAllowed(CommandChannel& channel, RestoreResult& result)
{
    const std::string reply = channel.SendCommand("list\r\n", kRestoreCheckTimeout);
    ++result.commandsSent;
    if (StartsWith(reply, "+OK")) return true;
    result.status = RestoreResult::Status::Connected;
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
    if (!CheckRestoreAllowed(channel, result)) return result;
    std::error_code ignored;
    std::optional<ProfileFile> file;
    if (std::filesystem::is_regular_file(path, ignored)) file = ProfileFile::Load(path, &result.error);
    if (!file) {
        result.status = RestoreResult::Status::FileFailed;
        if (result.error.empty()) result.error = "no configuration file at " + path;
        return result;
    }
    RestoreResult replayed = ReplayProfile(channel, *file, progress);
    replayed.commandsSent += result.commandsSent;
    return replayed;
}

}  // namespace quarn

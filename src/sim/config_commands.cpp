// The configuration commands of a simulated device: default port, keep-socket flag,
// keep-alive, bindings, host and server table, reconnection interval, persistence,
// vertex port, repeater station, RS232 line, periodic inquiry and routes. Each command
// asks when it comes alone and sets when it has arguments; set commands may end in ";"
// (as a restore sends them) and take back the values exactly as the queries report them,
// units and extra blanks included.
//
// State lives in DeviceState::settings under keys beginning "cfg."; tables are kept one
// entry per line.

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/command_table.h"

namespace quarn::sim {
namespace {

const char* const kInvalid = "-ERR Invalid argument\r\n";

// The blank-separated words of the arguments, without the ";" of a restore.
std::vector<std::string> Words(std::string_view args)
{
    while (!args.empty() && (args.back() == ';' || args.back() == ' ')) args.remove_suffix(1);
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < args.size()) {
        const std::size_t blank = std::min(args.find(' ', start), args.size());
        if (blank > start) words.emplace_back(args.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Digits(std::string_view text, std::size_t least, std::size_t most)
{
    return text.size() >= least && text.size() <= most &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Six two-digit hexadecimal groups joined by ":".
bool IsBdAddress(std::string_view text)
{
    if (text.size() != 17) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool ok = i % 3 == 2 ? text[i] == ':' : std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        if (!ok) return false;
    }
    return true;
}

// "a.b.c.d:port"
bool IsHostPort(std::string_view text)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || !Digits(text.substr(colon + 1), 1, 5)) return false;
    int dots = 0;
    for (const char c : text.substr(0, colon)) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}

std::string Get(CommandContext& c, const std::string& key, std::string_view fallback)
{
    const auto it = c.device.settings.find(key);
    return it == c.device.settings.end() ? std::string(fallback) : it->second;
}

void Set(CommandContext& c, const std::string& key, std::string value) { c.device.settings[key] = std::move(value); }

// The rows of a table setting, one per line, as views into the stored text.
std::vector<std::string_view> Rows(const std::string& text)
{
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        rows.push_back(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

// Field `index` of a row "a|b|c"; empty when the row has fewer fields.
std::string_view Field(std::string_view row, int index)
{
    for (; index > 0; --index) {
        const std::size_t bar = row.find('|');
        if (bar == std::string_view::npos) return {};
        row.remove_prefix(bar + 1);
    }
    return row.substr(0, row.find('|'));
}

// The table without the rows for which `drop` is true.
template <typename Drop>
std::string Without(const std::string& text, Drop drop)
{
    std::string kept;
    for (const std::string_view row : Rows(text)) {
        if (!drop(row)) kept.append(row).append("\n");
    }
    return kept;
}

// A name or address and the text bound to it, as a list line: the double bar stands
// before an address and after a name.
std::string ListLine(const std::string& index, const std::string& name, const std::string& value)
{
    return IsBdAddress(name) ? index + "||" + name + "|" + value + "\r\n" : index + "|" + name + "||" + value + "\r\n";
}

Reply Port(CommandContext& c)
{
    const auto words = Words(c.args);
    if (words.empty()) return "+OK PORT " + Get(c, "cfg.port", "1000") + "\r\n";
    if (words.size() != 1 || !Digits(words[0], 4, 4)) return kInvalid;
    Set(c, "cfg.port", words[0]);
    return "+OK\r\n";
}

Reply Prsv(CommandContext& c)
{
    const auto words = Words(c.args);
    if (words.empty()) return "+OK PRSV " + Get(c, "cfg.prsv", "off") + "\r\n";
    const std::string state = Lower(words[0]);
    if (words.size() != 1 || (state != "on" && state != "off")) return kInvalid;
    Set(c, "cfg.prsv", state);
    return "+OK\r\n";
}

// "kato seconds idle count"; the numbers left out keep their values.
Reply Kato(CommandContext& c)
{
    const auto words = Words(c.args);
    std::vector<std::string> values = Words(Get(c, "cfg.kato", "600 10 3"));
    if (words.empty()) return "+OK KATO " + values[0] + " " + values[1] + " " + values[2] + "\r\n";
    if (words.size() > 3) return kInvalid;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!Digits(words[i], 1, 5)) return kInvalid;
        values[i] = words[i];
    }
    Set(c, "cfg.kato", values[0] + " " + values[1] + " " + values[2]);
    return "+OK\r\n";
}

// Rows "name|port". A binding replaces the one with the same name or the same port.
Reply Bind(CommandContext& c)
{
    const auto words = Words(c.args);
    std::string& table = c.device.settings["cfg.bind"];
    if (words.empty()) {
        std::string reply;
        std::size_t i = 0;
        for (const std::string_view row : Rows(table)) {
            reply += ListLine(std::to_string(i++), std::string(Field(row, 0)), std::string(Field(row, 1)));
        }
        return reply + "+OK\r\n";
    }
    if (words.size() != 2 || words[0].find('|') != std::string::npos || !Digits(words[1], 4, 4)) return kInvalid;
    table = Without(table, [&](std::string_view row) { return Field(row, 0) == words[0] || Field(row, 1) == words[1]; });
    table += words[0] + "|" + words[1] + "\n";
    return "+OK\r\n";
}

Reply Rele(CommandContext& c)
{
    const auto words = Words(c.args);
    if (words.size() != 1) return kInvalid;
    std::string& table = c.device.settings["cfg.bind"];
    std::string kept = Without(table, [&](std::string_view row) { return Field(row, 1) == words[0]; });
    if (kept.size() == table.size()) return "-ERR No such binding\r\n";
    table = std::move(kept);
    return "+OK\r\n";
}

// Rows "index|name|server", in index order: each entry keeps the index it was given
// (the lowest free one), so that a list with deletions is numbered with gaps.
Reply Serv(CommandContext& c)
{
    const auto words = Words(c.args);
    std::string& table = c.device.settings["cfg.serv"];
    if (words.empty()) {
        std::string reply;
        for (const std::string_view row : Rows(table)) {
            reply += ListLine(std::string(Field(row, 0)), std::string(Field(row, 1)), std::string(Field(row, 2)));
        }
        return reply + "+OK " + Get(c, "cfg.host", "192.168.0.100:5000") + "\r\n";
    }
    if (!IsHostPort(words[0]) || words.size() > 2) return kInvalid;
    if (words.size() == 1) {
        Set(c, "cfg.host", words[0]);
        return "+OK\r\n";
    }
    if (words[1].find('|') != std::string::npos) return kInvalid;
    std::vector<int> used;
    int index = -1;
    for (const std::string_view row : Rows(table)) {
        const int rowIndex = std::stoi(std::string(Field(row, 0)));
        if (Field(row, 1) == words[1]) index = rowIndex;  // the same name keeps its index
        else used.push_back(rowIndex);
    }
    if (index < 0) {
        index = 0;
        while (std::find(used.begin(), used.end(), index) != used.end()) ++index;
    }
    std::vector<std::pair<int, std::string>> rows;
    for (const std::string_view row : Rows(table)) {
        if (Field(row, 1) != words[1]) rows.emplace_back(std::stoi(std::string(Field(row, 0))), std::string(row));
    }
    rows.emplace_back(index, std::to_string(index) + "|" + words[1] + "|" + words[0]);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    table.clear();
    for (const auto& row : rows) table += row.second + "\n";
    return "+OK\r\n";
}

Reply DelServ(CommandContext& c)
{
    const auto words = Words(c.args);
    if (words.size() != 1) return kInvalid;
    std::string& table = c.device.settings["cfg.serv"];
    std::string kept = Without(table, [&](std::string_view row) { return Field(row, 1) == words[0]; });
    if (kept.size() == table.size()) return "-ERR No such server\r\n";
    table = std::move(kept);
    return "+OK\r\n";
}

// "Rept 5000", or "Rept 5000 ms" as the query reports it. The interval is kept as a
// number: "03000" is answered "every 3000 ms".
Reply Rept(CommandContext& c)
{
    const auto words = Words(c.args);
    if (!words.empty()) {
        if (words.size() > 2 || !Digits(words[0], 1, 6) || (words.size() == 2 && words[1] != "ms")) return kInvalid;
        Set(c, "cfg.rept", std::to_string(std::stoul(words[0])));
    }
    return "+OK REPEAT every " + Get(c, "cfg.rept", "5000") + " ms\r\n";
}

Reply Psist(CommandContext& c)
{
    const auto words = Words(c.args);
    if (!words.empty()) {
        const std::string state = Lower(words[0]);
        if (words.size() != 1 || (state != "on" && state != "off")) return kInvalid;
        Set(c, "cfg.psist", state);
    }
    return "+OK PERSIST " + Get(c, "cfg.psist", "on") + "\r\n";
}

Reply Vertex(CommandContext& c)
{
    const auto words = Words(c.args);
    if (!words.empty()) {
        if (words.size() > 2 || !Digits(words[0], 4, 4) || (words.size() == 2 && !Digits(words[1], 1, 1))) return kInvalid;
        Set(c, "cfg.vertex.port", words[0]);
        if (words.size() == 2) Set(c, "cfg.vertex.max", words[1]);
    }
    return "+OK PORT " + Get(c, "cfg.vertex.port", "4000") + " MAX " + Get(c, "cfg.vertex.max", "7") + "\r\n";
}

// "station" asks; "station ADDRESS" sets; "station ;" (an empty value) clears.
Reply Station(CommandContext& c)
{
    const auto words = Words(c.args);
    if (!c.hasArgs) {
        const std::string station = Get(c, "cfg.station", "");
        return station.empty() ? Reply("-ERR No station\r\n") : Reply("+OK " + station + "\r\n");
    }
    if (words.size() > 1 || (words.size() == 1 && !IsBdAddress(words[0]))) return kInvalid;
    Set(c, "cfg.station", words.empty() ? std::string() : words[0]);
    return "+OK\r\n";
}

// "rs232 BAUD FRAME FLOW", FRAME being data bits, parity and stop bits ("8N1").
Reply Rs232(CommandContext& c)
{
    const auto words = Words(c.args);
    if (words.empty()) return "+OK RS232 " + Get(c, "cfg.rs232", "115200 8N1 hardware") + "\r\n";
    const std::string flow = words.size() == 3 ? Lower(words[2]) : std::string();
    if (words.size() != 3 || !Digits(words[0], 3, 7) || words[1].size() != 3 ||
        (flow != "none" && flow != "hardware" && flow != "xonoff"))
        return kInvalid;
    Set(c, "cfg.rs232", words[0] + " " + words[1] + " " + flow);
    return "+OK\r\n";
}

// "pinq on INTERVAL LENGTH CODE" starts the periodic inquiry, "pinq off" stops it; the
// state word may be spelt "On"/"Off" as the query reports it, and "off" may carry the
// values too.
Reply Pinq(CommandContext& c)
{
    const auto words = Words(c.args);
    if (words.empty()) {
        return "+OK " + Get(c, "cfg.pinq", "Off") + " " + Get(c, "cfg.pinq.interval", "10") + " " +
               Get(c, "cfg.pinq.length", "5") + " " + Get(c, "cfg.pinq.iac", "0x9E8B33") + "\r\n";
    }
    const std::string state = Lower(words[0]);
    if ((state != "on" && state != "off") || (words.size() != 1 && words.size() != 4) || (state == "on" && words.size() != 4))
        return kInvalid;
    if (words.size() == 4) {
        if (!Digits(words[1], 1, 3) || !Digits(words[2], 1, 3)) return kInvalid;
        Set(c, "cfg.pinq.interval", words[1]);
        Set(c, "cfg.pinq.length", words[2]);
        Set(c, "cfg.pinq.iac", words[3]);
    }
    Set(c, "cfg.pinq", state == "on" ? "On" : "Off");
    return "+OK\r\n";
}

// Rows "source>destination" in the order added. "route ptp" and "route multi" choose the
// routing kind and empty the table, "route manual" turns manual routing on, "route add
// SOURCE DEST..." adds the routes that are not there yet.
Reply Route(CommandContext& c)
{
    const auto words = Words(c.args);
    std::string& table = c.device.settings["cfg.route"];
    if (words.empty()) {
        std::string reply;
        for (const std::string_view row : Rows(table)) {
            const std::size_t arrow = row.find('>');
            reply.append(row.substr(0, arrow)).append(" > ").append(row.substr(arrow + 1)).append("\r\n");
        }
        return reply + "+OK\r\n";
    }
    const std::string verb = Lower(words[0]);
    if ((verb == "ptp" || verb == "multi") && words.size() == 1) {
        Set(c, "cfg.route.kind", verb);
        table.clear();
        return "+OK\r\n";
    }
    if (verb == "manual" && words.size() == 1) {
        Set(c, "cfg.route.manual", "on");
        return "+OK\r\n";
    }
    if (verb != "add" || words.size() < 3) return kInvalid;
    if (!std::all_of(words.begin() + 1, words.end(), [](const std::string& w) { return IsBdAddress(w); })) return kInvalid;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string row = "\n" + words[1] + ">" + words[i] + "\n";
        // Every row ends in "\n", so a row is found whole with the line end before it.
        if (("\n" + table).find(row) == std::string::npos) table += row.substr(1);
    }
    return "+OK\r\n";
}

}  // namespace

void RegisterConfigCommands(CommandTable& table)
{
    // The lower-case words are those of the backup and the restore; the capitalised ones
    // those of the mode dialogs.
    const struct {
        const char* word;
        Handler handler;
    } commands[] = {
        {"port", Port},   {"Port", Port},   {"prsv", Prsv},     {"kato", Kato},       {"bind", Bind},       {"Bind", Bind},
        {"Rele", Rele},   {"serv", Serv},   {"Serv", Serv},     {"DelServ", DelServ}, {"rept", Rept},       {"Rept", Rept},
        {"psist", Psist}, {"Psist", Psist}, {"vertex", Vertex}, {"Vertex", Vertex},   {"station", Station}, {"rs232", Rs232},
        {"pinq", Pinq},   {"Pinq", Pinq},   {"route", Route},
    };
    for (const auto& command : commands) table.Register(command.word, command.handler, Access::kLoggedIn);
}

}  // namespace quarn::sim

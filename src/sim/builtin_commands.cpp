/*
 * The commands every simulated device has: help, login by "User" and then "Pass", and the mode
 * query and set. User records a name and logs the session out, and Pass consumes that name whether
 * or not the login succeeds. Mode words and texts come from one table, and ModeTextFor accepts
 * either form in any letter case and stores the text.
 */
#include <array>
#include <cctype>

#include "sim/command_table.h"

namespace quarn::sim {
namespace {

// Pairs each mode's command word with the text the device reports for it.
struct ModeName {
    std::string_view word;  // as the "mode" command takes it
    std::string_view text;  // as "Mode" reports it
};

constexpr std::array<ModeName, 6> kModes = {{
    {"server", "Server Mode"},
    {"client", "Client Mode"},
    {"vertex", "Vertex Mode"},
    {"repeater", "Repeater Mode"},
    {"hub", "Serial Hub Mode"},
    {"rs232", "RS232 Mode"},
}};

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Set commands of a restore end in ";"; blanks around the value do not matter.
std::string_view ValueOf(std::string_view args)
{
    while (!args.empty() && (args.back() == ';' || args.back() == ' ')) args.remove_suffix(1);
    while (!args.empty() && args.front() == ' ') args.remove_prefix(1);
    // For example, " hub ; " becomes "hub".
    return args;
}

Reply Help(CommandContext& c)
{
    return c.device.config.commandList +
           "\r\n"
           "Lines end with CR LF; command words are case-sensitive.\r\n"
           "+OK\r\n";
}

// Any name is accepted, even an empty one. A second "User" line logs the session out until the
// next "Pass".
Reply User(CommandContext& c)
{
    c.session.userGiven = true;
    c.session.userName = std::string(c.args);
    c.session.loggedIn = false;
    return "+OK Password required\r\n";
}

Reply Pass(CommandContext& c)
{
    if (!c.session.userGiven) return "-ERR User required\r\n";
    // The flag is cleared before the check, so a failed Pass needs a new User line before another
    // attempt.
    c.session.userGiven = false;
    const DeviceConfig& config = c.device.config;
    c.session.loggedIn = c.session.userName == config.user && c.args == config.password;
    return c.session.loggedIn ? "+OK User Authenticated\r\n" : "-ERR Authentication failed\r\n";
}

Reply ModeQuery(CommandContext& c) { return "+OK " + c.device.config.mode + "\r\n"; }

// "mode" alone asks; "mode <word>" sets.
Reply ModeSet(CommandContext& c)
{
    // "mode " with a trailing blank has arguments: they reduce to "" and get "Unknown mode".
    if (!c.hasArgs) return ModeQuery(c);
    std::optional<std::string> text = ModeTextFor(ValueOf(c.args));
    if (!text) return "-ERR Unknown mode\r\n";
    // The canonical text is stored, so "mode HUB" makes the query answer "+OK Serial Hub Mode".
    c.device.config.mode = *text;
    return "+OK\r\n";
}

}  // namespace

std::optional<std::string> ModeTextFor(std::string_view wordOrText)
{
    const std::string wanted = Lower(wordOrText);
    for (const ModeName& mode : kModes) {
        // Both "hub" and "serial hub mode" yield "Serial Hub Mode".
        if (wanted == mode.word || wanted == Lower(mode.text)) return std::string(mode.text);
    }
    return std::nullopt;
}

void RegisterBuiltinCommands(CommandTable& table)
{
    table.Register("help", Help, Access::kLoggedIn);
    table.Register("User", User, Access::kAnyone);
    table.Register("Pass", Pass, Access::kAnyone);
    // "Mode" only queries, so "Mode server" reports the current mode and changes nothing.
    table.Register("Mode", ModeQuery, Access::kLoggedIn);
    table.Register("mode", ModeSet, Access::kLoggedIn);
}

}  // namespace quarn::sim

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sim/command.h"

namespace quarn::sim {

// The commands a device understands, by first word (case-sensitive).
class CommandTable {
public:
    void Register(std::string word, Handler handler, Access access);
    // Runs the command of `line` (without its line end) and returns its reply.
    Reply Dispatch(DeviceState& device, SessionState& session, std::string_view line) const;

private:
    struct Entry {
        Handler handler;
        Access access;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

// The first word of a line: up to the first blank.
std::string_view CommandWord(std::string_view line);

// The commands every simulated device has: "help", "User", "Pass", "Mode", "mode".
void RegisterBuiltinCommands(CommandTable& table);
// The configuration commands that the backup queries and the restore sets (config_commands.cpp).
void RegisterConfigCommands(CommandTable& table);
// "BTName", "Maxdt", "Linkto", "Scan", "Secu", "Pair" (and their restore forms in lower
// case), "Pin", "Stat"; state in DeviceState::settings under "bt.".
void RegisterBluetoothCommands(CommandTable& table);
// "Ver", "list", "log", "Reboot"; state under "info." (and "bt.connections").
void RegisterInfoCommands(CommandTable& table);

// The mode text ("Server Mode", ...) for a word of the "mode" command ("server", "hub", ...)
// or for a mode text itself, in any letter case; nothing for anything else.
std::optional<std::string> ModeTextFor(std::string_view wordOrText);

}  // namespace quarn::sim

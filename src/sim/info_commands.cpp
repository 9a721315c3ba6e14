// The identity commands of a simulated device: its firmware version, its Bluetooth
// serial connections, its log, and the reboot.
//
//   "Ver"    -> "+OK Ver <version>" (the version's first and third characters are its
//               major and minor digits)
//   "list"   -> one line per Bluetooth serial connection, then "+OK"; so the reply
//               begins with "+OK" only when there is none
//   "log"    -> the log's lines, then "+OK"
//   "Reboot" -> "+OK Rebooting", then the device closes the connection and refuses new
//               ones for a while; its settings survive.

#include <chrono>
#include <cstdlib>
#include <string>

#include "sim/command_table.h"

namespace quarn::sim {
namespace {

constexpr long kDefaultRebootPauseMs = 3000;

std::string Setting(const DeviceState& device, const std::string& key, const std::string& initial)
{
    const auto found = device.settings.find(key);
    return found == device.settings.end() ? initial : found->second;
}

Reply Version(CommandContext& c) { return "+OK Ver " + Setting(c.device, "info.version", "2.2.1") + "\r\n"; }

// Lines of the connections, each ended by "\r\n"; empty when there is none.
Reply Connections(CommandContext& c) { return Setting(c.device, "bt.connections", "") + "+OK\r\n"; }

Reply Log(CommandContext& c)
{
    return Setting(c.device, "info.log",
                   "[0000.000] Velmo-Quarn boot\r\n"
                   "[0000.412] Ethernet link up\r\n"
                   "[0001.020] Bluetooth radio 0 ready\r\n"
                   "[0002.318] control session opened\r\n") +
           "+OK\r\n";
}

// The pause in milliseconds: "info.reboot_pause_ms".
Reply Reboot(CommandContext& c)
{
    const std::string pause = Setting(c.device, "info.reboot_pause_ms", std::to_string(kDefaultRebootPauseMs));
    char* end = nullptr;
    const long milliseconds = std::strtol(pause.c_str(), &end, 10);
    Reply reply("+OK Rebooting\r\n", true);
    reply.refuseConnectionsFor = std::chrono::milliseconds(end != pause.c_str() && milliseconds > 0 ? milliseconds : 0);
    return reply;
}

}  // namespace

void RegisterInfoCommands(CommandTable& table)
{
    table.Register("Ver", Version, Access::kLoggedIn);
    table.Register("list", Connections, Access::kLoggedIn);
    table.Register("log", Log, Access::kLoggedIn);
    table.Register("Reboot", Reboot, Access::kLoggedIn);
}

}  // namespace quarn::sim

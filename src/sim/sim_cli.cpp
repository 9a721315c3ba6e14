#include "sim/sim_cli.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "sim/command_table.h"
#include "sim/socket_util.h"

namespace quarn::sim {
namespace {

constexpr int kMaxDevices = 200;

std::optional<long> ParseNumber(const std::string& text, long low, long high)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Stores the value of one option; returns an error text or "".
using Setter = std::function<std::string(CliOptions&, const std::string&)>;

Setter Port(uint16_t CliOptions::*field, std::string name)
{
    return [field, name](CliOptions& o, const std::string& value) -> std::string {
        const std::optional<long> port = ParseNumber(value, 0, 65535);
        if (!port) return name + " wants a port number from 0 to 65535, not \"" + value + "\"";
        o.*field = static_cast<uint16_t>(*port);
        return "";
    };
}

Setter Text(std::string CliOptions::*field)
{
    return [field](CliOptions& o, const std::string& value) -> std::string {
        o.*field = value;
        return "";
    };
}

const std::map<std::string, Setter>& ValueOptions()
{
    static const std::map<std::string, Setter> options = {
        {"--devices",
         [](CliOptions& o, const std::string& value) -> std::string {
             const std::optional<long> count = ParseNumber(value, 1, kMaxDevices);
             if (!count) return "--devices wants a number from 1 to 200, not \"" + value + "\"";
             o.devices = static_cast<int>(*count);
             return "";
         }},
        {"--first-address", Text(&CliOptions::firstAddress)},
        {"--discovery-port", Port(&CliOptions::discoveryPort, "--discovery-port")},
        {"--broadcast-address", Text(&CliOptions::broadcastAddress)},
        {"--control-port", Port(&CliOptions::controlPort, "--control-port")},
        {"--user", Text(&CliOptions::user)},
        {"--password", Text(&CliOptions::password)},
        {"--mode",
         [](CliOptions& o, const std::string& value) -> std::string {
             const std::optional<std::string> text = ModeTextFor(value);
             if (!text) return "unknown mode \"" + value + "\"";
             o.mode = *text;
             return "";
         }},
        {"--model-code", Text(&CliOptions::modelCode)},
        {"--no-command",
         [](CliOptions& o, const std::string& value) -> std::string {
             o.noCommands.push_back(value);
             return "";
         }},
    };
    return options;
}

// Checks what single options cannot: addresses and port ranges for all devices.
std::string CheckTogether(const CliOptions& o)
{
    try {
        LoopbackAddress(o.broadcastAddress, "broadcast address");
        const in_addr first = LoopbackAddress(o.firstAddress, "first device address");
        const uint32_t last = ntohl(first.s_addr) + static_cast<uint32_t>(o.devices - 1);
        if ((last >> 24) != 127) return "the device addresses would leave 127.0.0.0/8";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    if (o.controlPort != 0 && o.controlPort + o.devices - 1 > 65535) {
        return "the control ports of all devices must stay below 65536";
    }
    return "";
}

std::string AddressAfter(const std::string& first, int offset)
{
    in_addr address = *ParseIpv4(first);
    address.s_addr = htonl(ntohl(address.s_addr) + static_cast<uint32_t>(offset));
    return ToString(address);
}

}  // namespace

CliParseResult ParseCommandLine(const std::vector<std::string>& args)
{
    CliParseResult result;
    CliOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if ((name == "--help" || name == "-h") && !value) {
            o.help = true;
            continue;
        }
        if (name == "--log" && !value) {
            o.log = true;
            continue;
        }
        const auto option = ValueOptions().find(name);
        if (option == ValueOptions().end()) return {o, "unknown option \"" + args[i] + "\""};
        if (!value) {
            if (i + 1 == args.size()) return {o, name + " wants a value"};
            value = args[++i];
        }
        if (std::string error = option->second(o, *value); !error.empty()) return {o, error};
    }
    result.error = o.help ? "" : CheckTogether(o);
    return result;
}

std::string UsageText()
{
    return "Usage: quarn-sim [options]\n"
           "Simulates Velmo-Quarn devices on loopback addresses: discovery over UDP and the\n"
           "control protocol over TCP. Stops on SIGINT (Ctrl+C) or SIGTERM.\n"
           "\n"
           "Options:\n"
           "  --devices N              number of devices, 1 to 200 (default 3)\n"
           "  --first-address A        address of the first device; the others follow\n"
           "                           (default 127.0.0.2; must be in 127.0.0.0/8)\n"
           "  --discovery-port N       UDP port of discovery (default 9097; 0 = a free port)\n"
           "  --broadcast-address A    loopback broadcast address that discovery listens on\n"
           "                           (default 127.255.255.255; must be in 127.0.0.0/8)\n"
           "  --control-port N         TCP control port of the first device; the others\n"
           "                           follow (default 9100; 0 = a free port for each)\n"
           "  --user NAME              login user name (default admin)\n"
           "  --password PW            login password (default admin)\n"
           "  --mode MODE              operation mode at start: server, client, vertex,\n"
           "                           repeater, hub or rs232 (default server)\n"
           "  --model-code CODE        model code reported by discovery (default 100)\n"
           "  --no-command WORD        leave WORD (e.g. PRSV, KATO, REPEATER) out of the\n"
           "                           command list of \"help\"; may be repeated\n"
           "  --log                    log every command line received, to stderr\n"
           "  -h, --help               show this text\n"
           "\n"
           "On start one line per device goes to stdout: index, friendly name, address,\n"
           "control port and discovery port.\n";
}

SimulatorOptions MakeSimulatorOptions(const CliOptions& options)
{
    SimulatorOptions result;
    result.broadcastAddress = options.broadcastAddress;
    result.discoveryPort = options.discoveryPort;
    result.logCommands = options.log;
    return result;
}

std::vector<DeviceConfig> MakeDevices(const CliOptions& options)
{
    std::vector<DeviceConfig> devices;
    for (int i = 0; i < options.devices; ++i) {
        const auto number = static_cast<uint8_t>(i + 1);
        char serial[16];
        std::snprintf(serial, sizeof serial, "VQ-%04d", i + 1);
        DeviceConfig d;
        d.modelCode = options.modelCode;
        d.serialNumber = serial;
        d.ipAddress = AddressAfter(options.firstAddress, i);
        d.controlPort = options.controlPort == 0 ? 0 : static_cast<uint16_t>(options.controlPort + i);
        d.mac = {0x02, 0x51, 0x75, 0x61, 0x00, number};
        d.friendlyName = "Quarn-Lab-" + std::to_string(i + 1);
        d.bdAddress = {0x00, 0x1B, 0xDC, 0x51, 0x00, number};
        d.user = options.user;
        d.password = options.password;
        for (const std::string& word : options.noCommands) {
            d.commandList = RemoveCommandWord(d.commandList, word);
        }
        d.mode = options.mode;
        devices.push_back(d);
    }
    return devices;
}

std::string DescribeDevice(int index, const DeviceConfig& device, uint16_t discoveryPort)
{
    return "device " + std::to_string(index) + ": " + device.friendlyName + " address " + device.ipAddress + " control port " +
           std::to_string(device.controlPort) + " discovery port " + std::to_string(discoveryPort);
}

}  // namespace quarn::sim

/*
 * Turns the quarn-sim command line into options, checks them, and builds from them the simulator
 * options, one DeviceConfig per device and the faults each device gets. ParseCommandLine walks the
 * arguments, handling the two flags itself and handing "--name value" or "--name=value" to setters
 * from a table; CheckTogether then checks addresses and port ranges across all devices. That check
 * must have passed before MakeDevices, which derives each device's address and control port from
 * the first. ParseFault turns "COMMAND:KIND[:ARG]" into a command word and a Fault, and
 * ApplyFaults gives each device a seeded, repeatable reply delay plus the parsed faults, with the
 * delay added to every fault except the greeting's.
 */
#include "sim/sim_cli.h"

#include <arpa/inet.h>

#include <chrono>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>

#include "sim/command_table.h"
#include "sim/socket_util.h"

namespace quarn::sim {
namespace {

// Upper bound of --devices; it also keeps i + 1 within the uint8_t last byte of each MAC and
// Bluetooth address in MakeDevices.
constexpr int kMaxDevices = 200;

// Accepts only a whole decimal number within [low, high]: from_chars takes no leading blank or
// '+', and text left over fails, so "12a", "" and " 5" all give nullopt.
std::optional<long> ParseNumber(const std::string& text, long low, long high)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

constexpr long kLongestDelayMs = 600000;
constexpr long kLargestFaultReply = 1000000;
constexpr long kDefaultSplitGapMs = 200;
// Fixed seed, so the same options always yield the same reply delays per device.
constexpr std::uint32_t kJitterSeed = 9097;

// Splits at every separator and keeps empty parts: "3,,7" gives "3", "" and "7", and "" gives one
// empty part, which ParseNumber then rejects.
std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "3,7@250": cut the reply after bytes 3 and 7, 250 ms between the pieces.
std::optional<Fault> SplitFault(const std::string& arg)
{
    // Without '@', at is npos, the gap stays 200 ms and substr(0, npos) below takes the whole text
    // as the offset list.
    const std::size_t at = arg.find('@');
    long gap = kDefaultSplitGapMs;
    if (at != std::string::npos) {
        const std::optional<long> parsed = ParseNumber(arg.substr(at + 1), 0, kLongestDelayMs);
        if (!parsed) return std::nullopt;
        gap = *parsed;
    }
    std::vector<std::size_t> offsets;
    for (const std::string& offset : SplitAt(arg.substr(0, at), ',')) {
        // Each offset must be 1 to 1000000; one bad offset rejects the whole fault.
        const std::optional<long> parsed = ParseNumber(offset, 1, kLargestFaultReply);
        if (!parsed) return std::nullopt;
        offsets.push_back(static_cast<std::size_t>(*parsed));
    }
    return Fault::Split(std::move(offsets), std::chrono::milliseconds(gap));
}

// The fault of one kind; `arg` is empty when none was given.
std::optional<Fault> FaultOfKind(const std::string& kind, const std::string& arg, std::string& error)
{
    // An empty argument gives the kind's default; any other argument must parse within the range.
    const auto number = [&](long low, long high, long otherwise) -> std::optional<long> {
        if (arg.empty()) return otherwise;
        return ParseNumber(arg, low, high);
    };
    std::optional<Fault> fault;
    std::optional<long> value;
    if (kind == "delay") {
        // Delay has no default: the -1 given for an empty argument fails the test for >= 0, so
        // "delay" alone ends as "fault delay wants an argument".
        if ((value = number(0, kLongestDelayMs, -1)) && *value >= 0) fault = Fault::Delay(std::chrono::milliseconds(*value));
    } else if (kind == "split") {
        if (!arg.empty()) fault = SplitFault(arg);
    } else if (kind == "noreply" || kind == "no-reply") {
        // Noreply takes no argument; "noreply:5" leaves fault empty and reports that it does not
        // take "5".
        if (arg.empty()) fault = Fault::NoReply();
    } else if (kind == "close" || kind == "reset") {
        // Close and reset share the range and the default of 0, so "close" alone sends no byte of
        // the reply before closing.
        if ((value = number(0, kLargestFaultReply, 0))) {
            fault =
                kind == "close" ? Fault::Close(static_cast<std::size_t>(*value)) : Fault::Reset(static_cast<std::size_t>(*value));
        }
    } else if (kind == "garbage") {
        if ((value = number(1, kLargestFaultReply, 64))) fault = Fault::Garbage(static_cast<std::size_t>(*value));
    } else if (kind == "oversize") {
        if ((value = number(1, kLargestFaultReply, 60000))) fault = Fault::Oversized(static_cast<std::size_t>(*value));
    } else {
        error = "unknown fault kind \"" + kind + "\" (delay, split, noreply, close, reset, garbage, oversize)";
        return std::nullopt;
    }
    // Any known kind that produced no fault ends here, the message chosen by whether an argument
    // was given.
    if (!fault) error = arg.empty() ? "fault " + kind + " wants an argument" : "fault " + kind + " does not take \"" + arg + "\"";
    return fault;
}

// Stores the value of one option; returns an error text or "".
using Setter = std::function<std::string(CliOptions&, const std::string&)>;

// Builds a setter for one port field; 0 is accepted and stands for a free port.
Setter Port(uint16_t CliOptions::*field, std::string name)
{
    return [field, name](CliOptions& o, const std::string& value) -> std::string {
        const std::optional<long> port = ParseNumber(value, 0, 65535);
        if (!port) return name + " wants a port number from 0 to 65535, not \"" + value + "\"";
        o.*field = static_cast<uint16_t>(*port);
        return "";
    };
}

// Stores the text unchecked; the addresses among these are checked later by CheckTogether.
Setter Text(std::string CliOptions::*field)
{
    return [field](CliOptions& o, const std::string& value) -> std::string {
        o.*field = value;
        return "";
    };
}

// Built once, on first use, and shared by every parse; the keys are the option names that take a
// value.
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
             // Repeatable: each occurrence is appended, and MakeDevices removes every word in
             // turn.
             o.noCommands.push_back(value);
             return "";
         }},
        {"--fault",
         [](CliOptions& o, const std::string& value) -> std::string {
             std::string error;
             // The fault's own error follows the option and its value, e.g. "--fault List:delay:
             // fault delay wants an argument".
             auto fault = ParseFault(value, error);
             if (!fault) return "--fault " + value + ": " + error;
             o.faults.push_back(std::move(*fault));
             return "";
         }},
        {"--reply-delay",
         [](CliOptions& o, const std::string& value) -> std::string {
             const std::optional<long> delay = ParseNumber(value, 0, kLongestDelayMs);
             if (!delay) return "--reply-delay wants milliseconds from 0 to 600000, not \"" + value + "\"";
             // At most 600000, so the narrowing to int keeps the value.
             o.replyDelayMs = static_cast<int>(*delay);
             return "";
         }},
        {"--reply-jitter",
         [](CliOptions& o, const std::string& value) -> std::string {
             const std::optional<long> jitter = ParseNumber(value, 0, kLongestDelayMs);
             if (!jitter) return "--reply-jitter wants milliseconds from 0 to 600000, not \"" + value + "\"";
             o.replyJitterMs = static_cast<int>(*jitter);
             return "";
         }},
    };
    return options;
}

// Checks what single options cannot: addresses and port ranges for all devices.
std::string CheckTogether(const CliOptions& o)
{
    // A failed address check throws runtime_error, whose text becomes the error.
    try {
        LoopbackAddress(o.broadcastAddress, "broadcast address");
        const in_addr first = LoopbackAddress(o.firstAddress, "first device address");
        const uint32_t last = ntohl(first.s_addr) + static_cast<uint32_t>(o.devices - 1);
        if ((last >> 24) != 127) return "the device addresses would leave 127.0.0.0/8";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Port 0 gives each device a free port, so there is no range to check; otherwise e.g. 65530
    // with 10 devices would need 65539.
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

std::optional<std::pair<std::string, Fault>> ParseFault(const std::string& text, std::string& error)
{
    const std::size_t first = text.find(':');
    // A missing or leading colon is refused, so ":delay" has no command word.
    if (first == std::string::npos || first == 0) {
        error = "wants COMMAND:KIND[:ARG]";
        return std::nullopt;
    }
    std::string word = text.substr(0, first);
    // "*" becomes the empty word, which covers every line; ApplyFaults uses that same word for the
    // reply delay.
    if (word == "*") word = "";
    if (word == "greeting") word = std::string(kGreetingWord);
    const std::size_t second = text.find(':', first + 1);
    // The kind runs to the second colon or the end, and the argument is all after it, colons
    // included: "List:split:3,7@250" gives kind "split" and argument "3,7@250".
    const std::string kind = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    const std::string arg = second == std::string::npos ? "" : text.substr(second + 1);
    std::optional<Fault> fault = FaultOfKind(kind, arg, error);
    if (!fault) return std::nullopt;
    return std::make_pair(std::move(word), std::move(*fault));
}

std::vector<int> ReplyDelaysMs(const CliOptions& options)
{
    // mt19937's sequence is the same everywhere; the distributions of <random> are not.
    std::mt19937 generator(kJitterSeed);
    // Plus one, so that share covers 0 to replyJitterMs inclusive; e.g. a jitter of 50 gives a
    // range of 51.
    const auto range = static_cast<std::uint32_t>(options.replyJitterMs) + 1;
    std::vector<int> delays;
    for (int i = 0; i < options.devices; ++i) {
        // One draw per device in order, so device i's delay depends only on the seed, i and the
        // options; e.g. a delay of 100 and a jitter of 50 give each device 100 to 150 ms.
        const auto share = static_cast<int>(static_cast<std::uint32_t>(generator()) % range);
        delays.push_back(options.replyDelayMs + (options.replyJitterMs > 0 ? share : 0));
    }
    return delays;
}

void ApplyFaults(Simulator& simulator, const CliOptions& options)
{
    const std::vector<int> delays = ReplyDelaysMs(options);
    for (int device = 0; device < simulator.DeviceCount(); ++device) {
        // Devices beyond the computed list get no reply delay.
        const std::chrono::milliseconds replyDelay(device < static_cast<int>(delays.size()) ? delays[device] : 0);
        // The reply delay becomes a Delay fault under the empty word, that is for every line.
        if (replyDelay.count() > 0) simulator.SetFault(device, "", Fault::Delay(replyDelay));
        // Copied per device, so the delay added below does not pile up on options.faults from one
        // device to the next.
        for (auto [word, fault] : options.faults) {
            // The reply delay holds for every command, also those with a fault of their own.
            if (word != kGreetingWord) fault.delay += replyDelay;
            simulator.SetFault(device, word, fault);
        }
    }
}

CliParseResult ParseCommandLine(const std::vector<std::string>& args)
{
    CliParseResult result;
    CliOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only "--" options can carry "=value"; "-h=1" stays one name and is then unknown.
        if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Help and log are flags: given "=value" they fall through to the table, miss it and count
        // as unknown options.
        if ((name == "--help" || name == "-h") && !value) {
            o.help = true;
            continue;
        }
        if (name == "--log" && !value) {
            o.log = true;
            continue;
        }
        const auto option = ValueOptions().find(name);
        // Parsing stops at the first error and returns the options gathered so far with it.
        if (option == ValueOptions().end()) return {o, "unknown option \"" + args[i] + "\""};
        if (!value) {
            if (i + 1 == args.size()) return {o, name + " wants a value"};
            // The next argument is the value even if it starts with "--", e.g. "--user --log" sets
            // the user to "--log".
            value = args[++i];
        }
        if (std::string error = option->second(o, *value); !error.empty()) return {o, error};
    }
    // When help is asked for, the combined check is skipped, so --help works whatever else is
    // given.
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
           "  --fault COMMAND:KIND[:ARG]\n"
           "                           misbehave on every line whose command word is\n"
           "                           COMMAND (\"*\" for every line, \"greeting\" for the\n"
           "                           greeting); may be repeated, a later one for the\n"
           "                           same COMMAND wins. KIND[:ARG] is one of:\n"
           "                             delay:MS      answer after MS milliseconds\n"
           "                             split:N[,N...][@MS]  send the reply in pieces cut\n"
           "                                           after bytes N, MS apart (default 200)\n"
           "                             noreply       answer nothing\n"
           "                             close[:N]     send the first N bytes of the reply\n"
           "                                           (default 0), then close\n"
           "                             reset[:N]     the same, then reset the connection\n"
           "                             garbage[:N]   answer N bytes of binary noise (64)\n"
           "                             oversize[:N]  answer N bytes of text ending in +OK\n"
           "                                           (60000)\n"
           "  --reply-delay MS         answer every command line MS milliseconds late\n"
           "  --reply-jitter MS        and each device up to MS milliseconds later still:\n"
           "                           an extra delay of its own, drawn once from 0 to MS\n"
           "                           (the same for the same options)\n"
           "  --log                    log every command line received, to stderr\n"
           "                           (the argument of \"Pass\" as asterisks)\n"
           "  -h, --help               show this text\n"
           "\n"
           "On start one line per device goes to stdout: index, friendly name, address,\n"
           "control port and discovery port.\n";
}

SimulatorOptions MakeSimulatorOptions(const CliOptions& options)
{
    SimulatorOptions result;
    // Only these three come from the command line; the other simulator options keep their
    // defaults.
    result.broadcastAddress = options.broadcastAddress;
    result.discoveryPort = options.discoveryPort;
    result.logCommands = options.log;
    return result;
}

std::vector<DeviceConfig> MakeDevices(const CliOptions& options)
{
    std::vector<DeviceConfig> devices;
    for (int i = 0; i < options.devices; ++i) {
        // Fits uint8_t since the device count is at most 200.
        const auto number = static_cast<uint8_t>(i + 1);
        char serial[16];
        // Serial numbers count from 1: device 0 is VQ-0001.
        std::snprintf(serial, sizeof serial, "VQ-%04d", i + 1);
        DeviceConfig d;
        d.modelCode = options.modelCode;
        d.serialNumber = serial;
        d.ipAddress = AddressAfter(options.firstAddress, i);
        // Ports follow on from the first, e.g. 9100 gives device 2 port 9102; 0 stays 0 for every
        // device.
        d.controlPort = options.controlPort == 0 ? 0 : static_cast<uint16_t>(options.controlPort + i);
        d.mac = {0x02, 0x51, 0x75, 0x61, 0x00, number};
        d.friendlyName = "Quarn-Lab-" + std::to_string(i + 1);
        d.bdAddress = {0x00, 0x1B, 0xDC, 0x51, 0x00, number};
        d.user = options.user;
        d.password = options.password;
        // Each --no-command word is removed from the device's command list in turn.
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

#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "sim/device_config.h"
#include "sim/fault.h"
#include "sim/simulator.h"

namespace quarn::sim {

// The command line of quarn-sim.
struct CliOptions {
    int devices = 3;
    std::string firstAddress = "127.0.0.2";
    uint16_t discoveryPort = 9097;
    std::string broadcastAddress = "127.255.255.255";
    uint16_t controlPort = 9100;  // of the first device; the others follow; 0 = ephemeral
    std::string user = "admin";
    std::string password = "admin";
    std::string mode = "Server Mode";
    std::string modelCode = "100";
    std::vector<std::string> noCommands;  // words left out of the "help" command list
    // --fault: faults of every device, by command word ("" = every command line,
    // kGreetingWord = the greeting), in the order given; a later one for the same word wins.
    std::vector<std::pair<std::string, Fault>> faults;
    int replyDelayMs = 0;   // --reply-delay: added before every reply
    int replyJitterMs = 0;  // --reply-jitter: the most each device adds to the reply delay
    bool log = false;
    bool help = false;
};

struct CliParseResult {
    CliOptions options;
    std::string error;  // empty when the command line is good
};

// `args` without the program name.
CliParseResult ParseCommandLine(const std::vector<std::string>& args);

// One --fault value, COMMAND:KIND[:ARG]: the command word ("*" for every command line,
// "greeting" for the greeting) and the fault; nothing, with error set, when it is not one.
std::optional<std::pair<std::string, Fault>> ParseFault(const std::string& text, std::string& error);

// The delay before every reply of each device: the reply delay and the device's share of
// the jitter, drawn once per device from 0 to replyJitterMs by a generator of fixed seed,
// so that the same options always give the same delays.
std::vector<int> ReplyDelaysMs(const CliOptions& options);

// Sets the faults and the reply delays of `options` on every device of the simulator.
void ApplyFaults(Simulator& simulator, const CliOptions& options);
std::string UsageText();

// The simulator options and the devices that `options` describe: devices at consecutive
// addresses from the first address, named "Quarn-Lab-1", "Quarn-Lab-2", ...
SimulatorOptions MakeSimulatorOptions(const CliOptions& options);
std::vector<DeviceConfig> MakeDevices(const CliOptions& options);

// The line printed for a running device.
std::string DescribeDevice(int index, const DeviceConfig& device, uint16_t discoveryPort);

}  // namespace quarn::sim

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sim/command.h"
#include "sim/device_config.h"
#include "sim/fault.h"

namespace quarn::sim {

struct SimulatorOptions {
    std::string broadcastAddress = "127.255.255.255";
    uint16_t discoveryPort = 9097;      // 0 = pick a free port
    bool logCommands = false;           // log each received command line
    std::ostream* logStream = nullptr;  // where the log goes; null = std::cerr
    // What each device keeps of the lines it received (ReceivedCommands): the newest, at
    // most this many lines and bytes, so that a long run does not grow without end.
    std::size_t keptLines = 10000;
    std::size_t keptBytes = 1 << 20;
};

// A set of simulated devices served by one thread: discovery over UDP and one control
// server per device over TCP, all on loopback addresses. Every member is thread-safe.
class Simulator {
public:
    explicit Simulator(SimulatorOptions options = {});
    ~Simulator();  // stops
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    int AddDevice(DeviceConfig config);  // before Start; returns the index
    void Start();                        // binds everything and starts the thread; throws std::runtime_error
    void Stop();
    bool Running() const;

    uint16_t DiscoveryPort() const;
    uint16_t ControlPort(int device) const;
    int DeviceCount() const;
    DeviceConfig Device(int device) const;  // a snapshot: commands may change it while running

    std::string Mode(int device) const;
    void SetMode(int device, std::string modeText);
    // Runs `change` on the device's state while the simulator thread is held off.
    void WithDeviceState(int device, const std::function<void(DeviceState&)>& change);

    // `commandWord` "" matches every command line (not the greeting); kGreetingWord matches
    // the greeting. A rule for the exact word is preferred to the "" rule. Setting a rule for
    // the same device and word replaces it.
    void SetFault(int device, std::string commandWord, Fault fault);
    void ClearFaults();

    // The newest lines received (see keptLines), without line ends, in order; the argument
    // of a "Pass" line is kept as asterisks, here and in the log.
    std::vector<std::string> ReceivedCommands(int device) const;
    int OpenConnections(int device) const;

    // Adds or replaces a command; dispatch is by the first word of a line, case-sensitive.
    void RegisterCommand(std::string word, Handler handler, Access access = Access::kLoggedIn);

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace quarn::sim

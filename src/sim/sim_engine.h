#pragma once

#include <netinet/in.h>
#include <poll.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/command_table.h"
#include "sim/control_session.h"
#include "sim/fault_plan.h"
#include "sim/simulator.h"
#include "sim/socket_util.h"

namespace quarn::sim {

// The state and the sockets of a Simulator, and the loop of its thread. Every member is
// guarded by `mutex`; the thread holds it while it handles events, never while it waits.
class Simulator::Engine {
public:
    using Clock = std::chrono::steady_clock;

    struct Device {
        DeviceState state;
        UniqueFd udp;                      // unicast discovery, device address : discovery port
        UniqueFd listener;                 // control server
        std::deque<std::string> received;  // bounded by the options
        std::size_t receivedBytes = 0;
    };

    explicit Engine(SimulatorOptions simulatorOptions) : options(std::move(simulatorOptions)) {}

    void Start();  // caller holds no lock
    void Stop();   // caller holds no lock
    Device& At(int device);

    mutable std::mutex mutex;
    SimulatorOptions options;
    std::vector<Device> devices;
    CommandTable commands;
    FaultBook faults;
    std::vector<std::unique_ptr<ControlSession>> sessions;
    uint16_t discoveryPort = 0;
    bool running = false;
    // Devices that are restarting: their control listener is closed until this time.
    std::map<int, Clock::time_point> listenAgainAt;

private:
    // What one entry of the poll set stands for.
    struct Target {
        enum class Kind { kWake, kBroadcast, kDeviceUdp, kListener, kSession } kind;
        int device = -1;
        ControlSession* session = nullptr;
    };

    // sim_engine.cpp: binding and the thread's life.
    void CheckDevices() const;
    void BindDiscovery();
    bool TryBindDiscovery(in_addr broadcastAddress, uint16_t port);
    void BindControl();
    void ReleaseSockets();

    // poll_loop.cpp: the loop and what it does with each event.
    void Run();
    void CollectPollSet();
    int PollTimeoutMs(Clock::time_point now) const;
    void HandleEvents(Clock::time_point now);
    void ServeDiscovery(int fd, int device);
    void AnswerDiscovery(int device, const sockaddr_in& requester);
    void AcceptConnections(int device, Clock::time_point now);
    void ServeLines(ControlSession& session, Clock::time_point now);
    void Respond(ControlSession& session, const std::string& line, Clock::time_point now);
    void Log(int device, const std::string& text);
    void Keep(Device& device, std::string line);
    void DrainWake();
    void RefuseConnections(int device, std::chrono::milliseconds pause, Clock::time_point now);
    void ReopenListeners(Clock::time_point now);

    UniqueFd broadcast_;
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
    bool stopping_ = false;
    int nextSessionId_ = 1;
    std::thread thread_;
    std::vector<pollfd> pollSet_;
    std::vector<Target> targets_;
};

}  // namespace quarn::sim

/*
 * Binds the engine's sockets and runs its thread's start and stop. Start works under the mutex: it
 * checks the devices, binds the discovery sockets (one shared broadcast socket and one per device
 * address), opens a control listener per device and creates the wake-up pipe. If any step throws,
 * it releases everything bound so far and rethrows, so running stays false. Stop marks the engine
 * as stopping, writes one byte to the pipe so the thread leaves its wait, and joins the thread
 * without holding the lock. It then releases the sockets. ReleaseSockets is the single cleanup
 * path for both.
 */
#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <stdexcept>
#include <string>

#include "sim/sim_engine.h"

namespace quarn::sim {
namespace {

// With discovery port 0 the system picks the broadcast socket's port, but that port may already be
// taken on a device address, so the whole discovery binding is retried up to this many times.
constexpr int kFreePortAttempts = 20;

}  // namespace

Simulator::Engine::Device& Simulator::Engine::At(int device)
{
    // A negative index or one past the end throws std::out_of_range; the Simulator members lock
    // the mutex before calling this.
    if (device < 0 || device >= static_cast<int>(devices.size())) {
        throw std::out_of_range("the simulator has no device " + std::to_string(device));
    }
    return devices[static_cast<std::size_t>(device)];
}

void Simulator::Engine::Start()
{
    std::lock_guard lock(mutex);
    // A second Start throws before any socket is touched, so the running sockets are left alone.
    if (running) throw std::logic_error("the simulator is already running");
    // A throw from any step closes what the earlier steps bound, so a later Start can ask for the
    // same ports again.
    try {
        CheckDevices();
        BindDiscovery();
        BindControl();
        int pipeEnds[2];
        // The thread is woken through this pipe; with a non-blocking write end, the write in Stop
        // cannot block.
        if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot create the wake-up pipe");
        }
        wakeRead_ = UniqueFd(pipeEnds[0]);
        wakeWrite_ = UniqueFd(pipeEnds[1]);
    } catch (...) {
        ReleaseSockets();
        throw;
    }
    // Cleared so that a Start after a Stop does not begin with the stop request still set.
    stopping_ = false;
    running = true;
    // The thread is started while the mutex is held, so it handles no event until Start returns.
    thread_ = std::thread([this] { Run(); });
}

void Simulator::Engine::Stop()
{
    {
        std::lock_guard lock(mutex);
        // Stop on a stopped engine returns at once; the Simulator destructor relies on this.
        if (!running) return;
        stopping_ = true;
    }
    const char wake = 1;
    [[maybe_unused]] ssize_t written = ::write(wakeWrite_.get(), &wake, 1);
    thread_.join();
    std::lock_guard lock(mutex);
    // The sockets are released only after the join, so the thread never polls a descriptor that
    // has been closed.
    ReleaseSockets();
    running = false;
}

void Simulator::Engine::CheckDevices() const
{
    if (devices.empty()) throw std::runtime_error("add at least one device before starting");
    LoopbackAddress(options.broadcastAddress, "broadcast address");
    std::set<in_addr_t> seen;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string& ip = devices[i].state.config.ipAddress;
        const in_addr address = LoopbackAddress(ip, "device " + std::to_string(i) + " address");
        // Addresses are compared in binary form, so two devices on the same address are refused
        // before any bind.
        if (!seen.insert(address.s_addr).second) {
            throw std::runtime_error("two devices share the address " + ip);
        }
    }
}

void Simulator::Engine::BindDiscovery()
{
    // CheckDevices has already parsed this address, so the optional holds a value.
    const in_addr broadcastAddress = *ParseIpv4(options.broadcastAddress);
    // A fixed port gets one try, and a clash there throws out of Start.
    const int attempts = options.discoveryPort == 0 ? kFreePortAttempts : 1;
    for (int i = 0; i < attempts; ++i) {
        if (TryBindDiscovery(broadcastAddress, options.discoveryPort)) return;
    }
    throw std::runtime_error("found no discovery port that is free on every device address");
}

// The broadcast socket is shared (SO_REUSEADDR) so that other simulators on the same port
// hear the broadcasts too; the device sockets are not, so address clashes show.
bool Simulator::Engine::TryBindDiscovery(in_addr broadcastAddress, uint16_t port)
{
    const bool pickPort = port == 0;
    bool inUse = false;
    broadcast_ = BindUdp(broadcastAddress, port, true);
    // The device sockets take the broadcast socket's actual port, which is the one the system
    // chose when the port was 0.
    discoveryPort = LocalPort(broadcast_.get());
    for (Device& device : devices) {
        const in_addr address = *ParseIpv4(device.state.config.ipAddress);
        device.udp = BindUdp(address, discoveryPort, false, pickPort ? &inUse : nullptr);
        if (inUse) {
            ReleaseSockets();
            return false;
        }
    }
    return true;
}

void Simulator::Engine::BindControl()
{
    for (Device& device : devices) {
        DeviceConfig& config = device.state.config;
        device.listener = ListenTcp(*ParseIpv4(config.ipAddress), config.controlPort);
        // The bound port is written back, so ControlPort reports it; a later Start then asks for
        // that same port.
        config.controlPort = LocalPort(device.listener.get());
    }
}

void Simulator::Engine::ReleaseSockets()
{
    // Every Reset of an invalid descriptor does nothing, so this runs safely after a partial bind
    // as well as after a full run.
    sessions.clear();
    listenAgainAt.clear();
    for (Device& device : devices) {
        device.udp.Reset();
        device.listener.Reset();
    }
    broadcast_.Reset();
    wakeRead_.Reset();
    wakeWrite_.Reset();
}

}  // namespace quarn::sim

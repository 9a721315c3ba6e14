/*
 * The public face of the engine. Each member except Start and Stop locks the engine's mutex before
 * it reads or changes the engine's state, so calls from other threads are serialised with the
 * simulator thread's event handling. The constructor fills the command table, and RegisterCommand
 * can change it later. Devices can only be added before Start. Device indexes are checked by
 * Engine::At, which throws std::out_of_range.
 */
#include "sim/simulator.h"

#include "sim/live_commands.h"

#include <algorithm>
#include <stdexcept>

#include "sim/sim_engine.h"

namespace quarn::sim {

Simulator::Simulator(SimulatorOptions options) : engine_(std::make_unique<Engine>(std::move(options)))
{
    RegisterBuiltinCommands(engine_->commands);
    RegisterConfigCommands(engine_->commands);
    RegisterBluetoothCommands(engine_->commands);
    RegisterInfoCommands(engine_->commands);
    RegisterLiveCommands(engine_->commands);
}

// Stop does nothing when the simulator is not running, so destroying a simulator that never
// started is fine.
Simulator::~Simulator() { Stop(); }

int Simulator::AddDevice(DeviceConfig config)
{
    std::lock_guard lock(engine_->mutex);
    // Sockets are bound only in Start, so a device added while running would get none.
    if (engine_->running) throw std::logic_error("add devices before starting the simulator");
    // The new device has its config, an empty received history, no sockets and a byte count of
    // zero.
    engine_->devices.push_back({DeviceState{std::move(config), {}}, {}, {}, {}, 0});
    // The index is the device's position in the vector, which is the value At and the other
    // members take.
    return static_cast<int>(engine_->devices.size()) - 1;
}

// Start and Stop take no lock here because the engine locks for itself, and Stop must be free of
// the lock while it joins.
void Simulator::Start() { engine_->Start(); }

void Simulator::Stop() { engine_->Stop(); }

bool Simulator::Running() const
{
    std::lock_guard lock(engine_->mutex);
    return engine_->running;
}

uint16_t Simulator::DiscoveryPort() const
{
    std::lock_guard lock(engine_->mutex);
    return engine_->discoveryPort;
}

uint16_t Simulator::ControlPort(int device) const
{
    std::lock_guard lock(engine_->mutex);
    // Before Start this is the configured port (0 asks for an ephemeral one); after Start it is
    // the port actually bound.
    return engine_->At(device).state.config.controlPort;
}

int Simulator::DeviceCount() const
{
    std::lock_guard lock(engine_->mutex);
    return static_cast<int>(engine_->devices.size());
}

DeviceConfig Simulator::Device(int device) const
{
    std::lock_guard lock(engine_->mutex);
    return engine_->At(device).state.config;
}

std::string Simulator::Mode(int device) const
{
    std::lock_guard lock(engine_->mutex);
    return engine_->At(device).state.config.mode;
}

void Simulator::SetMode(int device, std::string modeText)
{
    std::lock_guard lock(engine_->mutex);
    engine_->At(device).state.config.mode = std::move(modeText);
}

void Simulator::WithDeviceState(int device, const std::function<void(DeviceState&)>& change)
{
    std::lock_guard lock(engine_->mutex);
    // `change` runs under the mutex, and std::mutex is not recursive, so it must not call members
    // of the same Simulator.
    change(engine_->At(device).state);
}

void Simulator::SetFault(int device, std::string commandWord, Fault fault)
{
    std::lock_guard lock(engine_->mutex);
    // kAllDevices skips the index check; any other index must name an existing device.
    if (device != kAllDevices) engine_->At(device);  // checks the index
    engine_->faults.Set(device, std::move(commandWord), std::move(fault));
}

void Simulator::ClearFaults()
{
    std::lock_guard lock(engine_->mutex);
    engine_->faults.Clear();
}

std::vector<std::string> Simulator::ReceivedCommands(int device) const
{
    std::lock_guard lock(engine_->mutex);
    const auto& received = engine_->At(device).received;
    // The deque is copied into a vector, so the caller keeps the lines after the lock is released.
    return {received.begin(), received.end()};
}

int Simulator::OpenConnections(int device) const
{
    std::lock_guard lock(engine_->mutex);
    engine_->At(device);
    // Sessions that have finished but are still in the list are not counted.
    return static_cast<int>(std::count_if(engine_->sessions.begin(), engine_->sessions.end(), [device](const auto& session) {
        return session->device() == device && !session->Finished();
    }));
}

void Simulator::RegisterCommand(std::string word, Handler handler, Access access)
{
    std::lock_guard lock(engine_->mutex);
    engine_->commands.Register(std::move(word), std::move(handler), access);
}

}  // namespace quarn::sim

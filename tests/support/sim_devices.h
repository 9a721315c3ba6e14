#pragma once
// Simulated devices for a test: count devices on consecutive loopback addresses from
// firstAddress (127.0.0.x), answering discovery on the loopback broadcast address and a
// free port, each with its own friendly name, serial number, MAC and Bluetooth address and
// the password "s3cret". A test may change each device's configuration before they start.

#include "sim/simulator.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarn::testing {

inline constexpr const char* kSimPassword = "s3cret";

class SimulatedDevices {
public:
    using Adjust = std::function<void(int index, sim::DeviceConfig&)>;

    // namePrefix + (index + 1) is each device's friendly name.
    SimulatedDevices(int count, int firstHost, std::string namePrefix = "Quarn-Lab-", const Adjust& adjust = {})
    {
        for (int i = 0; i < count; ++i) {
            const auto host = static_cast<std::uint8_t>(firstHost + i);
            sim::DeviceConfig device;
            device.ipAddress = "127.0.0." + std::to_string(host);
            device.friendlyName = namePrefix + std::to_string(1 + i);
            device.serialNumber = "VQ-000" + std::to_string(1 + i);
            device.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, static_cast<std::uint8_t>(0x5E + i)};
            device.bdAddress = {0x00, 0x11, 0x22, 0x33, 0x44, static_cast<std::uint8_t>(0x55 + i)};
            device.password = kSimPassword;
            if (adjust) adjust(i, device);
            addresses_.push_back(device.ipAddress);
            simulator.AddDevice(device);
        }
        simulator.Start();
    }

    const std::string& Address(int index) const { return addresses_.at(static_cast<std::size_t>(index)); }
    std::uint16_t ControlPort(int index) const { return simulator.ControlPort(index); }
    // "address:port" of the device's control port, as quarnctl takes it.
    std::string ControlAddress(int index) const { return Address(index) + ":" + std::to_string(ControlPort(index)); }
    std::uint16_t DiscoveryPort() const { return simulator.DiscoveryPort(); }

    sim::Simulator simulator{sim::SimulatorOptions{"127.255.255.255", 0}};

private:
    std::vector<std::string> addresses_;
};

}  // namespace quarn::testing

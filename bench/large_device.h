/*
 * Gives the benchmarks two simulated devices on loopback, the first filled with a large
 * configuration through the simulator's device state once it has started, plus a helper that
 * returns a channel already logged in to either device. The constructor registers both devices,
 * starts the simulator and only then writes device 0's settings, so every later login sees them.
 */
#pragma once
// A large simulated configuration for the benchmarks: device 0 of two on loopback holds
// 200 bindings, 20 servers and 500 routes; device 1 is left as it starts.

#include "net/command_channel.h"
#include "net/login.h"
#include "net/tcp_connection.h"
#include "sim/simulator.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace quarn::bench {

// Only the last two bytes vary, each masked to 8 bits and printed in hex; for example, Address(2,
// 19) gives "00:0B:24:00:02:13".
inline std::string Address(int high, int low)
{
    char text[32];
    std::snprintf(text, sizeof text, "00:0B:24:00:%02X:%02X", high & 0xFF, low & 0xFF);
    return text;
}

// Device 0 holds 200 bindings, 20 servers and 500 routes (100 sources with 5
// destinations each) besides its single settings; device 1 takes the restores.
struct Devices {
    explicit Devices(int firstHost = 80)
    {
        for (int i = 0; i < 2; ++i) {
            quarn::sim::DeviceConfig config;
            config.ipAddress = "127.0.0." + std::to_string(firstHost + i);
            simulator.AddDevice(config);
        }
        simulator.Start();
        simulator.WithDeviceState(0, [](quarn::sim::DeviceState& state) {
            std::string binds, servers, routes;
            for (int i = 0; i < 200; ++i)
                binds += (i % 2 ? "device" + std::to_string(i) : Address(1, i)) + "|" + std::to_string(2000 + i) + "\n";
            for (int i = 0; i < 20; ++i)
                servers += std::to_string(i) + "|server" + std::to_string(i) + "|192.168.1." + std::to_string(i) + ":4001\n";
            // Route i goes from Address(2, i / 5) to Address(3, i), so routes 5 to 9 share the
            // source ending 02:01, which gives 100 sources with five destinations each.
            for (int i = 0; i < 500; ++i) routes += Address(2, i / 5) + ">" + Address(3, i) + "\n";
            state.config.mode = "Client Mode";
            state.settings["cfg.bind"] = binds;
            state.settings["cfg.serv"] = servers;
            state.settings["cfg.route"] = routes;
            state.settings["cfg.station"] = "00:0B:24:AA:BB:CC";
            state.settings["cfg.rs232"] = "9600 7E2 xonoff";
            state.settings["cfg.pinq"] = "On";
        });
    }
    // Throws std::runtime_error when the login is not accepted; the caller owns the returned
    // channel and must keep the console alive as long as the channel.
    std::unique_ptr<quarn::CommandChannel> LoggedIn(int device, quarn::Console& console)
    {
        auto channel = std::make_unique<quarn::CommandChannel>(console);
        channel->SetConnection(quarn::TcpConnection::Connect(simulator.Device(device).ipAddress, simulator.ControlPort(device)));
        if (quarn::DoLogin(*channel, "admin", "admin") != quarn::LoginOutcome::Accepted)
            throw std::runtime_error("login to the simulator failed");
        return channel;
    }
    quarn::sim::Simulator simulator{quarn::sim::SimulatorOptions{"127.255.255.255", 0}};
};

}  // namespace quarn::bench

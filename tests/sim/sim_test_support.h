#pragma once

// Small raw POSIX clients for talking to the simulator the way a tool would.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/simulator.h"

namespace quarn::sim::testing {

using Ms = std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A TCP client with non-blocking, time-limited reads.
class TcpClient {
public:
    struct Chunk {
        std::string bytes;
        Clock::time_point at;
    };

    TcpClient(const std::string& ip, uint16_t port);  // throws std::runtime_error
    ~TcpClient();
    TcpClient(TcpClient&& other) noexcept;
    TcpClient& operator=(TcpClient&& other) noexcept;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    void Send(std::string_view bytes);
    // The pieces as they arrive, until the joined text contains `marker` or `timeout` passes.
    std::vector<Chunk> ReadChunksUntil(std::string_view marker, Ms timeout);
    std::string ReadUntil(std::string_view marker, Ms timeout = Ms(1000));
    std::string ReadFor(Ms window);  // everything within the window
    // Sends `line` + "\r\n" and reads until a line end.
    std::string Ask(std::string_view line, Ms timeout = Ms(1000));
    bool WaitClosed(Ms timeout);  // the peer closed the connection within the time
    bool PeerClosed() const { return peerClosed_; }
    bool PeerReset() const { return peerReset_; }  // closed with RST rather than FIN

private:
    int fd_ = -1;
    bool peerClosed_ = false;
    bool peerReset_ = false;
};

// Connects to a device and reads the greeting.
TcpClient Connect(const Simulator& simulator, int device);
// Connects, reads the greeting and logs in with the device's own user and password.
TcpClient LoggedIn(const Simulator& simulator, int device);

struct Datagram {
    std::vector<uint8_t> bytes;
    std::string fromAddress;
    uint16_t fromPort = 0;
};

// Sends `payload` (with SO_BROADCAST) to address:port and collects what comes back within
// `window`.
std::vector<Datagram> Probe(const std::string& address, uint16_t port, const std::vector<std::vector<uint8_t>>& payloads,
                            Ms window);
std::vector<uint8_t> DiscoveryRequest();

// The records of a discovery reply by type, if it has the header and exactly eight
// records that fill it completely.
std::optional<std::map<int, std::vector<uint8_t>>> ParseRecords(const std::vector<uint8_t>& reply);

// The first line of a text, up to "\r" or "\n".
std::string FirstLine(const std::string& text);

// Device `index` of a test: address 127.0.0.<firstOctet + index>, free control port,
// password "secret", MAC 01:02:03:04:05:1<index>, Bluetooth address 01:02:03:04:05:2<index>.
DeviceConfig TestDevice(int index, int firstOctet);
// Options of a test simulator: discovery on a free port of the loopback broadcast address.
SimulatorOptions TestOptions();

}  // namespace quarn::sim::testing

#pragma once
// The UDP socket of discovery: sends the request to a destination (the broadcast address
// by default, or one device) and gathers the replies.

#include "net/connection.h"
#include "net/discovery.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

inline constexpr const char* kDefaultDiscoveryAddress = "255.255.255.255";

// Every device that hears a broadcast answers at once, so the replies of a whole network
// arrive together and wait in the socket's receive buffer until they are read. The buffer
// asked for has room for this many replies: Linux counts each datagram at the true size
// of its buffers (832 bytes for a reply on loopback, more with some network drivers) and
// doubles the size asked for to cover that, so asking 1 KiB per reply gives each 2 KiB.
// The kernel caps the size at net.core.rmem_max.
inline constexpr int kRepliesAtOnce = 4000;
inline constexpr int kReceiveBufferRequest = kRepliesAtOnce * 1024;

class DiscoverySocket {
public:
    DiscoverySocket() = default;
    DiscoverySocket(const DiscoverySocket&) = delete;
    DiscoverySocket& operator=(const DiscoverySocket&) = delete;
    ~DiscoverySocket() { Close(); }

    // Creates the UDP socket on any local port, with a receive buffer of
    // kReceiveBufferRequest bytes or as much of it as the kernel grants.
    bool Open(std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Sets where requests go. Only a dotted IPv4 address is taken: anything else is
    // refused rather than read as the broadcast address.
    bool SetDestination(const std::string& dottedAddress, std::uint16_t port = kDiscoveryPort);
    std::string Destination() const;
    bool EnableBroadcast();

    bool SendRequest();
    WaitResult WaitReadable(std::chrono::milliseconds wait);
    // One datagram, at most 500 bytes of it; nothing when the receive failed.
    std::optional<std::vector<std::uint8_t>> ReceiveDatagram();
    // The address of the last datagram's sender, dotted.
    const std::string& LastSender() const { return lastSender_; }

    // The receive buffer the kernel granted, in bytes as it counts them (twice the size
    // asked for, at most twice net.core.rmem_max).
    std::size_t ReceiveBufferBytes() const;
    // The datagrams the kernel dropped since Open because the receive buffer was full;
    // nothing when it does not tell.
    std::optional<std::uint32_t> DroppedDatagrams() const;

private:
    int fd_ = -1;
    std::uint32_t destinationAddress_ = 0xFFFFFFFFu;  // host order
    std::uint16_t destinationPort_ = kDiscoveryPort;
    std::string lastSender_;
};

using ReceiveErrorHandler = std::function<void()>;

// Search's collection: waits up to a second at a time and parses each datagram, until at
// least `minimum` has passed since the start (so about one to two seconds). A failed
// receive is reported and collection goes on. Replies come in arrival order.
std::vector<DeviceRecord> CollectReplies(DiscoverySocket& socket, const ReceiveErrorHandler& onReceiveError,
                                         std::chrono::milliseconds minimum = std::chrono::seconds(1));

// Connect's probe: one wait of up to a second for one reply.
std::optional<DeviceRecord> ReceiveOneReply(DiscoverySocket& socket, const ReceiveErrorHandler& onReceiveError,
                                            std::chrono::milliseconds wait = std::chrono::seconds(1));

}  // namespace quarn

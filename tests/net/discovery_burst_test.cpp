// A thousand replies arriving together, over real loopback sockets: discovery lists them
// all (the receive buffer holds them until they are read), or says how many were lost.
#include "discovery_reply_builder.h"
#include "net/discovery_socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace quarn {
namespace {

using namespace std::chrono_literals;

// Devices behind one loopback socket: on a request it sends the replies of all of them
// at once, before the requester reads any.
class Fleet {
public:
    Fleet() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof where;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&where), size);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &size);
        port_ = ntohs(where.sin_port);
    }
    ~Fleet() { ::close(fd_); }
    std::uint16_t Port() const { return port_; }

    // Takes the request and answers it for devices 127.0.x.y, one reply each.
    bool AnswerAll(int devices)
    {
        std::uint8_t request[16];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        if (::recvfrom(fd_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &size) != 4) return false;
        for (int i = 0; i < devices; ++i) {
            const auto high = static_cast<std::uint8_t>(1 + i / 200), low = static_cast<std::uint8_t>(1 + i % 200);
            const std::vector<std::uint8_t> reply = Reply({127, 0, high, low});
            ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&from), size);
        }
        return true;
    }

private:
    static std::vector<std::uint8_t> Reply(std::vector<std::uint8_t> address)
    {
        testing::ReplyBuilder b;
        b.Header().Text(1, "Velmo-Quarn").Text(2, "100").Text(3, "VQ-0001").Record(4, std::move(address));
        b.Record(5, {0x1F, 0x40}).Record(6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}).Text(7, "Quarn-Lab");
        return b.Record(8, {1, 2, 3, 4, 5, 6}).Bytes();
    }

    int fd_;
    std::uint16_t port_ = 0;
};

// The most a process may ask for as a socket's receive buffer (net.core.rmem_max).
std::optional<long> ReceiveBufferCap()
{
    std::ifstream file("/proc/sys/net/core/rmem_max");
    long cap = 0;
    if (!(file >> cap)) return std::nullopt;
    return cap;
}

TEST(DiscoveryBurst, AThousandRepliesArrivingTogetherAreAllListed)
{
    constexpr int kDevices = 1000;
    Fleet fleet;
    DiscoverySocket socket;
    ASSERT_TRUE(socket.Open());
    ASSERT_TRUE(socket.SetDestination("127.0.0.1", fleet.Port()));
    ASSERT_TRUE(socket.SendRequest());
    ASSERT_TRUE(fleet.AnswerAll(kDevices));

    int receiveErrors = 0;
    const std::vector<DeviceRecord> devices = CollectReplies(
        socket, [&] { ++receiveErrors; }, 100ms);
    std::set<std::string> addresses;
    for (const DeviceRecord& device : devices) addresses.insert(device.ipAddress);
    const std::optional<std::uint32_t> dropped = socket.DroppedDatagrams();
    ASSERT_TRUE(dropped) << "the kernel tells how many datagrams it dropped";

    EXPECT_EQ(receiveErrors, 0);
    EXPECT_EQ(addresses.size(), devices.size()) << "each reply listed once";
    EXPECT_EQ(devices.size() + *dropped, static_cast<std::size_t>(kDevices)) << "every reply is listed or counted lost";
    // Where net.core.rmem_max lets the whole buffer be granted, nothing is lost.
    const std::optional<long> cap = ReceiveBufferCap();
    if (cap && *cap >= kReceiveBufferRequest) {
        EXPECT_EQ(devices.size(), static_cast<std::size_t>(kDevices));
    } else {
        std::cout << "net.core.rmem_max caps the receive buffer at " << socket.ReceiveBufferBytes()
                  << " bytes: " << devices.size() << " of " << kDevices << " replies listed\n";
    }
}

}  // namespace
}  // namespace quarn

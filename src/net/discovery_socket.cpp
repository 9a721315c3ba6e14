/*
 * Wraps a Linux UDP socket for discovery. Open creates it with an enlarged receive buffer, and
 * SetDestination and EnableBroadcast choose where SendRequest sends the four-byte request.
 * WaitReadable and ReceiveDatagram then take replies one at a time, recording each sender.
 * CollectReplies and ReceiveOneReply loop over these calls, parse each datagram and report failed
 * receives to the handler. The destination is kept in host byte order and converted at each send.
 */
#include "net/discovery_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quarn {

bool DiscoverySocket::Open(std::string* error)
{
    // Reopening first closes any earlier descriptor, so it is not left open.
    Close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // Room for the replies of a large network arriving together. When the kernel refuses,
    // the default buffer still works for a few hundred replies.
    const int size = kReceiveBufferRequest;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    return true;
}

std::size_t DiscoverySocket::ReceiveBufferBytes() const
{
    int size = 0;
    socklen_t length = sizeof size;
    // Returns 0 when the socket is not open or the query fails.
    if (fd_ < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, &length) != 0 || size < 0) return 0;
    return static_cast<std::size_t>(size);
}

std::optional<std::uint32_t> DiscoverySocket::DroppedDatagrams() const
{
    std::uint32_t memory[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof memory;
    if (fd_ < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_MEMINFO, memory, &length) != 0) return std::nullopt;
    // If the kernel fills fewer fields than the drop counter's index needs, nothing is returned
    // rather than the array's zero.
    if (length < (SK_MEMINFO_DROPS + 1) * sizeof(std::uint32_t)) return std::nullopt;
    return memory[SK_MEMINFO_DROPS];
}

void DiscoverySocket::Close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool DiscoverySocket::SetDestination(const std::string& dottedAddress, std::uint16_t port)
{
    in_addr parsed{};
    // When parsing fails, the previous destination and port stay as they were.
    if (::inet_pton(AF_INET, dottedAddress.c_str(), &parsed) != 1) return false;
    destinationAddress_ = ntohl(parsed.s_addr);
    destinationPort_ = port;
    return true;
}

std::string DiscoverySocket::Destination() const
{
    in_addr address{htonl(destinationAddress_)};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return std::string(text) + ":" + std::to_string(destinationPort_);
}

bool DiscoverySocket::EnableBroadcast()
{
    const int one = 1;
    return fd_ >= 0 && ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) == 0;
}

bool DiscoverySocket::SendRequest()
{
    if (fd_ < 0) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(destinationPort_);
    to.sin_addr.s_addr = htonl(destinationAddress_);
    const ssize_t sent =
        ::sendto(fd_, kDiscoveryRequest.data(), kDiscoveryRequest.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A partial send counts as failure.
    return sent == static_cast<ssize_t>(kDiscoveryRequest.size());
}

WaitResult DiscoverySocket::WaitReadable(std::chrono::milliseconds wait)
{
    if (fd_ < 0) return WaitResult::Failed;
    pollfd watched{fd_, POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(wait.count()));
    // An interruption by a signal reads as a timeout, so the collection loops carry on waiting.
    if (ready < 0) return errno == EINTR ? WaitResult::TimedOut : WaitResult::Failed;
    return ready == 0 ? WaitResult::TimedOut : WaitResult::Readable;
}

std::optional<std::vector<std::uint8_t>> DiscoverySocket::ReceiveDatagram()
{
    // On a datagram socket, recvfrom discards whatever exceeds the buffer, so a longer datagram
    // arrives cut to 500 bytes.
    std::vector<std::uint8_t> datagram(kLargestDiscoveryReply);
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t received =
        ::recvfrom(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received < 0) return std::nullopt;
    // The vector shrinks to the bytes actually received before parsing.
    datagram.resize(static_cast<std::size_t>(received));
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    lastSender_ = text;
    return datagram;
}

namespace {

void ReceiveAndParse(DiscoverySocket& socket, const ReceiveErrorHandler& onReceiveError, std::vector<DeviceRecord>& found)
{
    const auto datagram = socket.ReceiveDatagram();
    if (!datagram) {
        if (onReceiveError) onReceiveError();
        return;
    }
    if (auto record = ParseDiscoveryReply(datagram->data(), datagram->size())) found.push_back(std::move(*record));
}

}  // namespace

std::vector<DeviceRecord> CollectReplies(DiscoverySocket& socket, const ReceiveErrorHandler& onReceiveError,
                                         std::chrono::milliseconds minimum)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::vector<DeviceRecord> found;
    for (;;) {
        // The elapsed time is checked after each wait of up to one second. On a quiet network with
        // the default minimum, the first wait times out near 1 s and ends the loop. If a reply
        // arrives just before the minimum, one more wait can add up to another second.
        const WaitResult ready = socket.WaitReadable(std::chrono::seconds(1));
        if (ready == WaitResult::Readable) ReceiveAndParse(socket, onReceiveError, found);
        // A failed wait ends collection early with whatever was found so far.
        if (ready == WaitResult::Failed) break;
        if (Clock::now() - start >= minimum) break;
    }
    return found;
}

std::optional<DeviceRecord> ReceiveOneReply(DiscoverySocket& socket, const ReceiveErrorHandler& onReceiveError,
                                            std::chrono::milliseconds wait)
{
    if (socket.WaitReadable(wait) != WaitResult::Readable) return std::nullopt;
    std::vector<DeviceRecord> found;
    ReceiveAndParse(socket, onReceiveError, found);
    // A datagram that does not parse ends the probe; it does not wait for another reply.
    if (found.empty()) return std::nullopt;
    return found.front();
}

}  // namespace quarn

/*
 * Raw POSIX socket helpers that let the simulator tests talk to devices over TCP and UDP, plus
 * small parsers and factory functions for test devices and options. Every TcpClient read polls
 * against a single deadline and then does one non-blocking recv, adding the bytes until a marker
 * shows up, the deadline passes or the peer closes. Once peerClosed_ is set it stays set, so later
 * reads on that client return at once with nothing. Connect reads the greeting, and LoggedIn
 * builds on Connect by sending the credentials. Probe sends every payload before it starts
 * collecting replies.
 */
#include "sim_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace quarn::sim::testing {
namespace {

// Converts the port to network byte order and throws std::runtime_error when inet_pton rejects the
// address text.
sockaddr_in Address(const std::string& ip, uint16_t port)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    if (::inet_pton(AF_INET, ip.c_str(), &where.sin_addr) != 1) {
        throw std::runtime_error("bad address " + ip);
    }
    return where;
}

// Rounds up, so a deadline 0.3 ms away gives a 1 ms poll rather than a 0 ms one; a deadline
// already past gives 0, and poll then returns at once.
int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<Ms>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// True only when poll reports an event before the deadline. A peer close also raises POLLIN, and
// the recv that follows then returns 0.
bool Readable(int fd, Clock::time_point deadline)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, RemainingMs(deadline)) > 0;
}

}  // namespace

// errno is read into error before close runs, so the reported cause is the one from socket or
// connect.
TcpClient::TcpClient(const std::string& ip, uint16_t port)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in where = Address(ip, port);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
        const std::string error = std::strerror(errno);
        if (fd_ >= 0) ::close(fd_);
        throw std::runtime_error("cannot connect to " + ip + ":" + std::to_string(port) + ": " + error);
    }
}

TcpClient::~TcpClient()
{
    if (fd_ >= 0) ::close(fd_);
}

// The source is left holding -1, so its destructor closes nothing.
TcpClient::TcpClient(TcpClient&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), peerClosed_(other.peerClosed_), peerReset_(other.peerReset_)
{
}

// Closes this client's own descriptor before taking over the other one; moving a client onto
// itself changes nothing.
TcpClient& TcpClient::operator=(TcpClient&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        peerClosed_ = other.peerClosed_;
        peerReset_ = other.peerReset_;
    }
    return *this;
}

// Loops because send may write only part of the bytes. MSG_NOSIGNAL makes a write to a closed peer
// fail with an error instead of raising SIGPIPE, and any failure or zero-byte write throws.
void TcpClient::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) throw std::runtime_error("send failed");
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// The marker is searched in all the bytes read so far, so it can be found even when it spans two
// chunks. An empty marker never matches, so reading goes on until the deadline or a close.
std::vector<TcpClient::Chunk> TcpClient::ReadChunksUntil(std::string_view marker, Ms timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    std::vector<Chunk> chunks;
    std::string joined;
    while (!peerClosed_ && (marker.empty() || joined.find(marker) == std::string::npos)) {
        if (!Readable(fd_, deadline)) break;
        char buffer[65536];
        // Readability has already been checked, so MSG_DONTWAIT keeps a spurious wakeup from
        // blocking; each call takes at most 64 KiB.
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) {
            // A return of 0 is an orderly close. EAGAIN and EINTR are transient and the loop tries
            // again, while any other error counts as closed. peerReset_ is set again on every
            // failed recv.
            peerClosed_ = got == 0 || (errno != EAGAIN && errno != EINTR);
            peerReset_ = got < 0 && errno == ECONNRESET;
            continue;
        }
        chunks.push_back({std::string(buffer, static_cast<std::size_t>(got)), Clock::now()});
        joined += chunks.back().bytes;
    }
    return chunks;
}

// Whole chunks are joined, so bytes after the marker that came in the same chunk are returned as
// well; a reply read by Ask can therefore hold more than one line.
std::string TcpClient::ReadUntil(std::string_view marker, Ms timeout)
{
    std::string text;
    for (const Chunk& chunk : ReadChunksUntil(marker, timeout)) text += chunk.bytes;
    return text;
}

// The empty marker never matches, so this returns only when the window ends or the peer closes.
std::string TcpClient::ReadFor(Ms window) { return ReadUntil("", window); }

std::string TcpClient::Ask(std::string_view line, Ms timeout)
{
    Send(std::string(line) + "\r\n");
    return ReadUntil("\r\n", timeout);
}

// Whatever arrives while waiting is thrown away; this returns early as soon as the close is seen.
bool TcpClient::WaitClosed(Ms timeout)
{
    ReadFor(timeout);
    return peerClosed_;
}

// The greeting has to match exactly, and it must arrive within ReadUntil's default of 1000 ms.
TcpClient Connect(const Simulator& simulator, int device)
{
    TcpClient client(simulator.Device(device).ipAddress, simulator.ControlPort(device));
    const std::string greeting = client.ReadUntil("\r\n");
    if (greeting != "Welcome to Velmo-Dask\r\n") throw std::runtime_error("no greeting");
    return client;
}

TcpClient LoggedIn(const Simulator& simulator, int device)
{
    TcpClient client = Connect(simulator, device);
    const DeviceConfig config = simulator.Device(device);
    // Both login lines go out in one send. Reading stops at the first "Authenticated\r\n", and the
    // full "+OK User Authenticated" line must be among the bytes read.
    client.Send("User " + config.user + "\r\nPass " + config.password + "\r\n");
    if (client.ReadUntil("Authenticated\r\n").find("+OK User Authenticated\r\n") == std::string::npos) {
        throw std::runtime_error("login failed");
    }
    return client;
}

// SO_BROADCAST allows a broadcast address as the target. Collection stops at the deadline or at
// the first recvfrom error, and a datagram longer than 2048 bytes is truncated by recvfrom.
std::vector<Datagram> Probe(const std::string& address, uint16_t port, const std::vector<std::vector<uint8_t>>& payloads,
                            Ms window)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const sockaddr_in to = Address(address, port);
    for (const std::vector<uint8_t>& payload : payloads) {
        ::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    std::vector<Datagram> replies;
    const Clock::time_point deadline = Clock::now() + window;
    while (Readable(fd, deadline)) {
        uint8_t buffer[2048];
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0) break;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        replies.push_back({std::vector<uint8_t>(buffer, buffer + got), text, ntohs(from.sin_port)});
    }
    ::close(fd);
    return replies;
}

std::vector<uint8_t> DiscoveryRequest() { return {0xFA, 0x05, 0x21, 0xEA}; }

// The layout is a 4-byte header followed by exactly eight records, each a type byte, a length byte
// and that many payload bytes. For example, a record at offset 4 with length 3 takes bytes 4 to 8,
// and the next one starts at 9. A repeated type overwrites the earlier entry, so the map can hold
// fewer than eight entries.
std::optional<std::map<int, std::vector<uint8_t>>> ParseRecords(const std::vector<uint8_t>& reply)
{
    const std::vector<uint8_t> header = {0xFA, 0x05, 0x21, 0xEF};
    if (reply.size() < 4 || !std::equal(header.begin(), header.end(), reply.begin())) {
        return std::nullopt;
    }
    std::map<int, std::vector<uint8_t>> records;
    std::size_t at = 4;
    for (int i = 0; i < 8; ++i) {
        // Checks that both the type and length bytes fit and then that the payload fits, before
        // reading any of them.
        if (at + 2 > reply.size() || at + 2 + reply[at + 1] > reply.size()) return std::nullopt;
        const auto begin = reply.begin() + static_cast<std::ptrdiff_t>(at + 2);
        records[reply[at]] = std::vector<uint8_t>(begin, begin + reply[at + 1]);
        at += 2 + reply[at + 1];
    }
    // Any bytes left after the eighth record reject the whole reply.
    if (at != reply.size()) return std::nullopt;
    return records;
}

// When the text has no line end, find returns npos and the whole text is returned.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

DeviceConfig TestDevice(int index, int firstOctet)
{
    DeviceConfig d;
    d.serialNumber = "VQ-T" + std::to_string(index);
    d.ipAddress = "127.0.0." + std::to_string(firstOctet + index);
    d.friendlyName = "Test-" + std::to_string(index);
    d.mac = {0x01, 0x02, 0x03, 0x04, 0x05, static_cast<uint8_t>(0x10 + index)};
    d.bdAddress = {0x01, 0x02, 0x03, 0x04, 0x05, static_cast<uint8_t>(0x20 + index)};
    d.password = "secret";
    return d;
}

SimulatorOptions TestOptions()
{
    SimulatorOptions options;
    options.discoveryPort = 0;
    return options;
}

}  // namespace quarn::sim::testing

/*
 * Thin wrappers over POSIX sockets for the simulator. They parse IPv4 text and insist on loopback,
 * build sockaddr_in values, and create non-blocking, close-on-exec UDP and TCP sockets bound to an
 * address and port. Each socket is returned owned by UniqueFd, so a throw part way through closes
 * it. Failures throw std::runtime_error carrying the address and the strerror text; only BindUdp,
 * when given inUse, reports EADDRINUSE without throwing.
 */
#include "sim/socket_util.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quarn::sim {
namespace {

std::string Where(in_addr address, uint16_t port) { return ToString(address) + ":" + std::to_string(port); }

[[noreturn]] void Fail(const std::string& what, int error) { throw std::runtime_error(what + ": " + std::strerror(error)); }

UniqueFd NewSocket(int type)
{
    // Both flags are set when the socket is created, so no separate fcntl call is needed.
    UniqueFd fd(::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid()) Fail("cannot create a socket", errno);
    return fd;
}

void SetFlag(int fd, int option)
{
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, option, &on, sizeof on);
}

bool Bind(int fd, in_addr address, uint16_t port)
{
    const sockaddr_in where = SocketAddress(address, port);
    // On failure errno is left for the caller, which reads it for the message.
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
}

}  // namespace

void UniqueFd::Reset()
{
    // Marking the descriptor -1 makes a second Reset, and the destructor after a Reset, do
    // nothing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<in_addr> ParseIpv4(std::string_view text)
{
    in_addr address{};
    // inet_pton needs a NUL-terminated string, hence the copy; it accepts only the four-part
    // dotted-decimal form.
    if (::inet_pton(AF_INET, std::string(text).c_str(), &address) != 1) return std::nullopt;
    return address;
}

bool IsLoopback(in_addr address) { return (ntohl(address.s_addr) >> 24) == 127; }

in_addr LoopbackAddress(std::string_view text, std::string_view what)
{
    std::optional<in_addr> address = ParseIpv4(text);
    if (!address) {
        throw std::runtime_error(std::string(what) + " \"" + std::string(text) + "\" is not an IPv4 address");
    }
    if (!IsLoopback(*address)) {
        throw std::runtime_error(std::string(what) + " " + std::string(text) +
                                 " is outside 127.0.0.0/8; the simulator stays on loopback");
    }
    return *address;
}

std::string ToString(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

sockaddr_in SocketAddress(in_addr address, uint16_t port)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr = address;
    where.sin_port = htons(port);
    return where;
}

uint16_t LocalPort(int fd)
{
    sockaddr_in where{};
    socklen_t size = sizeof where;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &size);
    // Used after binding to port 0 to learn the port the system chose.
    return ntohs(where.sin_port);
}

UniqueFd BindUdp(in_addr address, uint16_t port, bool shared, bool* inUse)
{
    UniqueFd fd = NewSocket(SOCK_DGRAM);
    // Only the broadcast socket is shared, so a clash on a device address shows as EADDRINUSE.
    if (shared) SetFlag(fd.get(), SO_REUSEADDR);
    if (!Bind(fd.get(), address, port)) {
        // The invalid UniqueFd returned here tells the caller nothing is bound; the local socket
        // is closed as it goes out of scope.
        if (errno == EADDRINUSE && inUse != nullptr) {
            *inUse = true;
            return {};
        }
        Fail("cannot bind UDP " + Where(address, port), errno);
    }
    return fd;
}

UniqueFd ListenTcp(in_addr address, uint16_t port)
{
    UniqueFd fd = NewSocket(SOCK_STREAM);
    // SO_REUSEADDR lets a restarted listener bind the port again while old connections on it are
    // still closing.
    SetFlag(fd.get(), SO_REUSEADDR);
    if (!Bind(fd.get(), address, port)) Fail("cannot bind TCP " + Where(address, port), errno);
    if (::listen(fd.get(), 64) != 0) Fail("cannot listen on " + Where(address, port), errno);
    return fd;
}

}  // namespace quarn::sim

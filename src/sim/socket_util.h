#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quarn::sim {

// Owns one file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void Reset();

private:
    int fd_ = -1;
};

// A dotted IPv4 address; nothing when the text is not one.
std::optional<in_addr> ParseIpv4(std::string_view text);
bool IsLoopback(in_addr address);  // inside 127.0.0.0/8
// A loopback address from text; throws std::runtime_error naming `what` otherwise.
in_addr LoopbackAddress(std::string_view text, std::string_view what);
std::string ToString(in_addr address);

sockaddr_in SocketAddress(in_addr address, uint16_t port);
uint16_t LocalPort(int fd);

// Non-blocking sockets bound to address:port; they throw std::runtime_error with the
// errno text and set `*inUse` (when given) instead of throwing on EADDRINUSE.
UniqueFd BindUdp(in_addr address, uint16_t port, bool shared, bool* inUse = nullptr);
UniqueFd ListenTcp(in_addr address, uint16_t port);

}  // namespace quarn::sim

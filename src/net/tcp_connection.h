#pragma once
// A blocking TCP control connection on a POSIX socket.

#include "net/connection.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace quarn {

// How long a connect waits for the device when its caller names no other limit.
inline constexpr std::chrono::seconds kDefaultConnectLimit{10};

class TcpConnection final : public Connection {
public:
    // Connects to a dotted IPv4 address or a host name, from any local port. Blocks until
    // the connection is made, refused, or not made within limit (an address that drops
    // packets would otherwise hold the caller for about two minutes); returns null and
    // sets error when it fails. The limit covers every address the name resolves to; the
    // name lookup itself is not bounded.
    static std::unique_ptr<TcpConnection> Connect(const std::string& host, std::uint16_t port, std::chrono::milliseconds limit,
                                                  std::string* error = nullptr);
    static std::unique_ptr<TcpConnection> Connect(const std::string& host, std::uint16_t port, std::string* error = nullptr)
    {
        return Connect(host, port, kDefaultConnectLimit, error);
    }
    ~TcpConnection() override;

    bool SendAll(std::string_view bytes) override;
    WaitResult WaitReadable(int seconds) override;
    std::size_t Receive(char* buffer, std::size_t capacity) override;
    bool PeerClosed() override;
    void Close() override;

    // The socket, so that an event loop can watch it (for example for the peer's close).
    int Descriptor() const { return fd_; }

private:
    explicit TcpConnection(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace quarn

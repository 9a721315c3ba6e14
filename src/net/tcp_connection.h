#pragma once
// A blocking TCP control connection on a POSIX socket.

#include "net/connection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quarn {

class TcpConnection final : public Connection {
public:
    // Connects to a dotted IPv4 address or a host name, from any local port. Blocks until
    // the connection is made or refused; returns null and sets error when it fails.
    static std::unique_ptr<TcpConnection> Connect(const std::string& host, std::uint16_t port, std::string* error = nullptr);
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

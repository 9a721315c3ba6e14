#pragma once
// The control connection of the main window: a TCP connection that tells its owner,
// at once, when the device closes it.

#include "net/tcp_connection.h"
#include "ui/dialog.h"

#include <chrono>
#include <memory>
#include <string>

namespace quarn {

class CControlSocket final : public Connection {
public:
    // The window told when the device closes the connection: always the main window.
    ui::Dialog* m_hWndOwner = nullptr;

    CControlSocket() = default;
    ~CControlSocket() override;

    // Prepares the socket; false when the platform cannot give one.
    bool Create();
    // Connects to an address or host name; blocks until it succeeds, fails, or limit
    // passes without an answer (with no time left it fails unless the connection is made at once).
    bool Connect(const std::string& host, std::uint16_t port, std::chrono::milliseconds limit);
    bool IsConnected() const { return socket_ != nullptr; }

    bool SendAll(std::string_view bytes) override;
    WaitResult WaitReadable(int seconds) override;
    std::size_t Receive(char* buffer, std::size_t capacity) override;
    bool PeerClosed() override;
    void Close() override;

    // The device closed the connection: the owner hears of it synchronously.
    void OnClose();

private:
    void StopWatching();

    std::unique_ptr<TcpConnection> socket_;
    bool watched_ = false;
};

}  // namespace quarn

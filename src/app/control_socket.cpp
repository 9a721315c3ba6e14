/*
 * Wraps a TcpConnection so that the owner window learns synchronously when the device closes it.
 * Connect registers a platform watch that calls OnClose. Close, OnClose and each new Connect first
 * drop that watch. Create only checks that an owner was set, so the owner must be assigned first.
 * On a socket that is not connected, every I/O call fails, returns zero or reports the peer as
 * closed.
 */
#include "app/control_socket.h"

#include "session/messages.h"

namespace quarn {

CControlSocket::~CControlSocket() { Close(); }

bool CControlSocket::Create() { return m_hWndOwner != nullptr; }

bool CControlSocket::Connect(const std::string& host, std::uint16_t port, std::chrono::milliseconds limit)
{
    StopWatching();
    socket_ = TcpConnection::Connect(host, port, limit);
    if (!socket_) return false;
    m_hWndOwner->GetPlatform().WatchConnection(this, [this] { OnClose(); });
    watched_ = true;
    return true;
}

bool CControlSocket::SendAll(std::string_view bytes) { return socket_ && socket_->SendAll(bytes); }

WaitResult CControlSocket::WaitReadable(int seconds) { return socket_ ? socket_->WaitReadable(seconds) : WaitResult::Failed; }

std::size_t CControlSocket::Receive(char* buffer, std::size_t capacity)
{
    return socket_ ? socket_->Receive(buffer, capacity) : 0;
}

bool CControlSocket::PeerClosed() { return !socket_ || socket_->PeerClosed(); }

void CControlSocket::Close()
{
    StopWatching();
    if (socket_) socket_->Close();
    socket_.reset();
}

void CControlSocket::OnClose()
{
    StopWatching();
    if (m_hWndOwner) m_hWndOwner->OnMessage(WM_APP_DISCONNECTED, {});
}

void CControlSocket::StopWatching()
{
    // Passing null clears the watch this socket registered; watched_ keeps a second call from
    // clearing it again.
    if (watched_ && m_hWndOwner) m_hWndOwner->GetPlatform().WatchConnection(nullptr, nullptr);
    watched_ = false;
}

}  // namespace quarn

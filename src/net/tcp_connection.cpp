#include "net/tcp_connection.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quarn {

namespace {

int ConnectTo(const addrinfo& address)
{
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return -1;
    int result;
    do {
        result = ::connect(fd, address.ai_addr, address.ai_addrlen);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    // Commands are short lines sent one at a time; do not hold them back.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

std::unique_ptr<TcpConnection> TcpConnection::Connect(const std::string& host, std::uint16_t port, std::string* error)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        if (error) *error = ::gai_strerror(rc);
        return nullptr;
    }
    int fd = -1;
    int lastErrno = 0;
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = ConnectTo(*a);
        if (fd < 0) lastErrno = errno;
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        if (error) *error = std::strerror(lastErrno);
        return nullptr;
    }
    return std::unique_ptr<TcpConnection>(new TcpConnection(fd));
}

TcpConnection::~TcpConnection() { Close(); }

bool TcpConnection::SendAll(std::string_view bytes)
{
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

WaitResult TcpConnection::WaitReadable(int seconds)
{
    if (fd_ < 0) return WaitResult::Failed;
    pollfd watched{fd_, POLLIN, 0};
    const int timeoutMs = seconds < 0 ? -1 : seconds * 1000;
    int ready;
    do {
        ready = ::poll(&watched, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return WaitResult::Failed;
    if (ready == 0) return WaitResult::TimedOut;
    // A closed or failed socket counts as readable: the read then returns nothing.
    return WaitResult::Readable;
}

std::size_t TcpConnection::Receive(char* buffer, std::size_t capacity)
{
    if (fd_ < 0 || capacity == 0) return 0;
    ssize_t received;
    do {
        received = ::recv(fd_, buffer, capacity, 0);
    } while (received < 0 && errno == EINTR);
    return received > 0 ? static_cast<std::size_t>(received) : 0;
}

bool TcpConnection::PeerClosed()
{
    if (fd_ < 0) return true;
    // POLLRDHUP reports the peer's shutdown even while unread bytes are still queued, so
    // the close is noticed without taking bytes that belong to the next transaction.
    pollfd watched{fd_, POLLRDHUP, 0};
    if (::poll(&watched, 1, 0) <= 0) return false;
    return (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void TcpConnection::Close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace quarn

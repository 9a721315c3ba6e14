#include "net/tcp_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quarn {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline, for poll: never negative.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, std::numeric_limits<int>::max()));
}

// Waits until the non-blocking connect on fd has an outcome or the deadline passes; 0 when
// connected, else the errno of the failure (ETIMEDOUT when the deadline passed).
int AwaitConnect(int fd, Clock::time_point deadline)
{
    for (;;) {
        pollfd watched{fd, POLLOUT, 0};
        const int ready = ::poll(&watched, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return errno;
        if (ready == 0) return ETIMEDOUT;
        int failure = 0;
        socklen_t size = sizeof failure;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0) return errno;
        return failure;
    }
}

// A connect with a deadline: started non-blocking and watched with poll, then the socket
// goes back to blocking for the command channel.
int ConnectTo(const addrinfo& address, Clock::time_point deadline)
{
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol);
    if (fd < 0) return -1;
    int failure = 0;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) < 0) {
        // EINTR leaves the connect going on in the background, like EINPROGRESS.
        failure = (errno == EINPROGRESS || errno == EINTR) ? AwaitConnect(fd, deadline) : errno;
    }
    const int flags = failure == 0 ? ::fcntl(fd, F_GETFL) : -1;
    if (failure == 0 && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)) failure = errno;
    if (failure != 0) {
        ::close(fd);
        errno = failure;
        return -1;
    }
    // Commands are short lines sent one at a time; do not hold them back.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

std::unique_ptr<TcpConnection> TcpConnection::Connect(const std::string& host, std::uint16_t port,
                                                      std::chrono::milliseconds limit, std::string* error)
{
    const Clock::time_point deadline = Clock::now() + limit;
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
        fd = ConnectTo(*a, deadline);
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

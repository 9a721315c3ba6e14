#pragma once
// An address on loopback that never answers a connect: a listening socket with a backlog
// of 0 whose one queue place is taken by a connection nobody accepts. Linux drops further
// SYNs to a listener whose accept queue is full, so a connect to it waits as it would for
// a host that drops packets (about two minutes for a blocking connect).

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace quarn::testing {

class SilentListener {
public:
    explicit SilentListener(const std::string& address = "127.0.0.1")
        : address_(address), listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in where = Where(0);
        socklen_t size = sizeof where;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&where), size) != 0 || ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&where), &size) != 0) {
            Fail("cannot listen on " + address);
        }
        port_ = ntohs(where.sin_port);
        filler_ = StartConnect();
        if (filler_ < 0 || !Completes(filler_, 1000)) Fail("the connection that fills the queue was not made");
    }
    ~SilentListener() { CloseAll(); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    const std::string& Address() const { return address_; }
    std::uint16_t Port() const { return port_; }

    // Whether a connect really goes unanswered for the given time: the premise of every
    // test that relies on this listener.
    bool StaysSilentFor(int milliseconds) const
    {
        const int probe = StartConnect();
        if (probe < 0) return false;
        const bool answered = Completes(probe, milliseconds);
        ::close(probe);
        return !answered;
    }

private:
    void CloseAll()
    {
        if (filler_ >= 0) ::close(filler_);
        if (listener_ >= 0) ::close(listener_);
    }
    [[noreturn]] void Fail(const std::string& what)
    {
        CloseAll();
        throw std::runtime_error(what);
    }

    sockaddr_in Where(std::uint16_t port) const
    {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(port);
        ::inet_pton(AF_INET, address_.c_str(), &where.sin_addr);
        return where;
    }

    // A non-blocking connect to the listener, or -1 when it failed at once.
    int StartConnect() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const sockaddr_in to = Where(port_);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Whether the connect in progress on fd is made within the time.
    static bool Completes(int fd, int milliseconds)
    {
        pollfd watched{fd, POLLOUT, 0};
        if (::poll(&watched, 1, milliseconds) != 1) return false;
        int failure = 0;
        socklen_t size = sizeof failure;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
    }

    std::string address_;
    int listener_ = -1;
    int filler_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace quarn::testing

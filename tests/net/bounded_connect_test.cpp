// The connect with a deadline, over real loopback sockets: made, refused, and given up on
// an address that never answers.
#include "net/tcp_connection.h"
#include "support/silent_listener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quarn {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A loopback TCP socket bound to a free port: listening (it answers) or not (it refuses).
class LoopbackPort {
public:
    // The address leaves the port as zero, so bind lets the kernel choose a free port, which
    // getsockname then reads back. A listening socket completes connects, and a bound socket that
    // never listens makes them refused.
    explicit LoopbackPort(bool listening) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The same size serves as bind's length and as getsockname's in-out length.
        socklen_t size = sizeof where;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&where), size);
        if (listening) ::listen(fd_, 8);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &size);
        port_ = ntohs(where.sin_port);
    }
    ~LoopbackPort() { ::close(fd_); }
    std::uint16_t Port() const { return port_; }

private:
    int fd_;
    std::uint16_t port_ = 0;
};

TEST(BoundedConnect, TheSilentListenerReallyLeavesAConnectUnanswered)
{
    testing::SilentListener silent;
    // The time-out cases below depend on this: a connect to the silent listener must still be
    // pending after 200 ms.
    EXPECT_TRUE(silent.StaysSilentFor(200)) << "every test below relies on a connect to it hanging";
}

TEST(BoundedConnect, EachOutcomeComesWithinTheLimit)
{
    testing::SilentListener silent;
    LoopbackPort answering(true);
    LoopbackPort refusing(false);
    struct Case {
        const char* what;
        std::uint16_t port;
        std::chrono::milliseconds limit;
        bool connected;
        const char* error;
        std::chrono::milliseconds atLeast, below;
    };
    // Each outcome must fall in its time window. The never-answering address takes at least the
    // full 300 ms but stays under 900 ms. A zero or negative limit gives up at once with
    // "Connection timed out", in under 200 ms.
    const Case cases[] = {
        {"a listening port", answering.Port(), 300ms, true, "", 0ms, 300ms},
        {"a closed port", refusing.Port(), 300ms, false, "Connection refused", 0ms, 300ms},
        {"an address that never answers", silent.Port(), 300ms, false, "Connection timed out", 300ms, 900ms},
        {"no time left", silent.Port(), 0ms, false, "Connection timed out", 0ms, 200ms},
        {"less than no time left", silent.Port(), -500ms, false, "Connection timed out", 0ms, 200ms},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::string error;
        // steady_clock is used so that wall-clock changes cannot distort the measured time.
        const Clock::time_point start = Clock::now();
        const auto connection = TcpConnection::Connect("127.0.0.1", test.port, test.limit, &error);
        const auto took = Clock::now() - start;
        EXPECT_EQ(connection != nullptr, test.connected);
        // On success the error stays empty.
        EXPECT_EQ(error, test.error);
        EXPECT_GE(took, test.atLeast);
        EXPECT_LT(took, test.below);
    }
}

TEST(BoundedConnect, TheMadeConnectionBlocksAgainForTheCommandChannel)
{
    LoopbackPort answering(true);
    const auto connection = TcpConnection::Connect("127.0.0.1", answering.Port(), 1s);
    ASSERT_NE(connection, nullptr);
    const int flags = ::fcntl(connection->Descriptor(), F_GETFL);
    // fcntl returns -1 on failure, so this assert keeps the flag test from masking -1.
    ASSERT_GE(flags, 0);
    // The returned descriptor has O_NONBLOCK cleared.
    EXPECT_EQ(flags & O_NONBLOCK, 0);
}

}  // namespace
}  // namespace quarn

/*
 * Runs one non-blocking control connection. ReadLines drains the socket into input_ and cuts it
 * into lines. Schedule files timed pieces into a time-ordered outbox_. Pump moves the due pieces
 * into writeBuffer_ and sends what the socket takes. finished_ is set on peer close, on a hard
 * read or write error, or once a closing piece has gone out, and Pump does nothing after that.
 */
#include "sim/control_session.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace quarn::sim {
namespace {

// Unterminated input longer than this is handed out in chunks of this size, so input_ stays
// bounded.
constexpr std::size_t kMaxLine = 4096;

bool TakeLine(std::string& input, std::string& line)
{
    const std::size_t end = input.find('\n');
    if (end == std::string::npos) {
        // Exactly kMaxLine bytes still waits for a newline; 5000 unterminated bytes give a
        // 4096-byte line and leave 904.
        if (input.size() <= kMaxLine) return false;
        line = input.substr(0, kMaxLine);
        input.erase(0, kMaxLine);
        return true;
    }
    line = input.substr(0, end);
    input.erase(0, end + 1);
    // Strips one trailing CR, so "\r\n" and "\n" both end a line; a forced chunk keeps any CR it
    // holds.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

ControlSession::ControlSession(UniqueFd fd, int device, int id) : fd_(std::move(fd)), device_(device) { state_.id = id; }

std::vector<std::string> ControlSession::ReadLines()
{
    char buffer[4096];
    for (;;) {
        // Drains until recv reports would-block, which relies on the socket being non-blocking.
        const ssize_t got = ::recv(fd_.get(), buffer, sizeof buffer, 0);
        if (got > 0) {
            input_.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // Zero means the peer closed; other errors also finish the session, but lines already
        // buffered are still returned below.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) finished_ = true;
        break;
    }
    std::vector<std::string> lines;
    for (std::string line; TakeLine(input_, line);) lines.push_back(line);
    return lines;
}

void ControlSession::Schedule(const std::vector<TimedPiece>& pieces, Clock::time_point now)
{
    // A new reply queues behind the last due reply piece instead of overtaking it; if that ends at
    // now+500ms, a piece at 0ms is due at now+500ms.
    const Clock::time_point start = std::max(now, replyChainEnd_);
    for (const TimedPiece& piece : pieces) {
        const Clock::time_point due = start + piece.at;
        // A multimap keeps pieces with equal due times in the order they were scheduled.
        outbox_.emplace(due, Pending{piece.bytes, piece.close, piece.reset});
        // Stale pieces do not extend the chain, so later replies do not wait for them.
        if (!piece.stale) replyChainEnd_ = std::max(replyChainEnd_, due);
        closeScheduled_ = closeScheduled_ || piece.close;
    }
}

void ControlSession::Pump(Clock::time_point now)
{
    if (finished_) return;
    ReleaseDue(now);
    Write();
    // Finishes only after every buffered byte has been sent; the socket is not shut down here.
    if (writeBuffer_.empty() && closeAfterWrite_) {
        if (resetOnClose_) {
            // A zero linger time makes the close send RST instead of FIN.
            const linger abort{1, 0};
            ::setsockopt(fd_.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        finished_ = true;
    }
}

void ControlSession::ReleaseDue(Clock::time_point now)
{
    while (!outbox_.empty() && outbox_.begin()->first <= now) {
        // Once a closing piece has been released, later due pieces are discarded unsent.
        if (!closeAfterWrite_) {
            writeBuffer_ += outbox_.begin()->second.bytes;
            closeAfterWrite_ = outbox_.begin()->second.close;
            resetOnClose_ = outbox_.begin()->second.reset;
        }
        outbox_.erase(outbox_.begin());
    }
}

void ControlSession::Write()
{
    while (!writeBuffer_.empty()) {
        const ssize_t sent = ::send(fd_.get(), writeBuffer_.data(), writeBuffer_.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            // Partial sends leave the rest at the front of writeBuffer_.
            writeBuffer_.erase(0, static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            // Would-block, or a zero return, keeps the remaining bytes for the next Pump.
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) finished_ = true;
            return;
        }
    }
}

std::optional<ControlSession::Clock::time_point> ControlSession::NextDue() const
{
    if (outbox_.empty()) return std::nullopt;
    return outbox_.begin()->first;
}

}  // namespace quarn::sim

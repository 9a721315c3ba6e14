#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/command.h"
#include "sim/fault_plan.h"
#include "sim/socket_util.h"

namespace quarn::sim {

// One accepted control connection: cuts the incoming bytes into lines and sends the
// scheduled output when it is due. Never blocks: the owner polls `fd()` for reading, for
// writing while `WantsWrite()`, and wakes up at `NextDue()`.
class ControlSession {
public:
    using Clock = std::chrono::steady_clock;

    ControlSession(UniqueFd fd, int device, int id);

    int fd() const { return fd_.get(); }
    int device() const { return device_; }
    SessionState& state() { return state_; }

    // The complete lines that have arrived, without "\r\n" or "\n". An overlong line is cut.
    // The peer closing, or a read error, finishes the session.
    std::vector<std::string> ReadLines();

    // Schedules output; reply pieces start after the previous reply, stale pieces do not.
    void Schedule(const std::vector<TimedPiece>& pieces, Clock::time_point now);
    // Sends whatever is due.
    void Pump(Clock::time_point now);

    std::optional<Clock::time_point> NextDue() const;
    bool WantsWrite() const { return !writeBuffer_.empty(); }
    bool Closing() const { return closeScheduled_; }  // further lines are ignored
    bool Finished() const { return finished_; }

private:
    struct Pending {
        std::string bytes;
        bool close = false;
        bool reset = false;
    };

    void ReleaseDue(Clock::time_point now);
    void Write();

    UniqueFd fd_;
    int device_;
    SessionState state_;
    std::string input_;
    std::multimap<Clock::time_point, Pending> outbox_;
    Clock::time_point replyChainEnd_{};
    std::string writeBuffer_;
    bool closeAfterWrite_ = false;
    bool resetOnClose_ = false;
    bool closeScheduled_ = false;
    bool finished_ = false;
};

}  // namespace quarn::sim

#pragma once
// A connection whose byte arrival a test scripts exactly: what is pending now, and for
// each command sent, what each following wait brings.

#include "net/connection.h"

#include <deque>
#include <string>
#include <vector>

namespace quarn::testing {

struct Step {
    enum Kind { Data, Quiet, Fail, Close } kind;
    std::string bytes;
};

inline Step Bytes(std::string b) { return {Step::Data, std::move(b)}; }
inline Step Quiet() { return {Step::Quiet, {}}; }
inline Step WaitFails() { return {Step::Fail, {}}; }
inline Step PeerCloses() { return {Step::Close, {}}; }

class ScriptedConnection final : public Connection {
public:
    // Bytes readable right now, before anything is sent.
    std::string pending;
    // One list of steps per SendAll, in order; each wait after that send takes one step.
    std::deque<std::deque<Step>> reactions;

    std::vector<std::string> sent;
    std::vector<int> waits;  // the time-out of every wait, in order
    bool closed = false;
    bool sendFails = false;

    bool SendAll(std::string_view bytes) override
    {
        if (sendFails) return false;
        sent.emplace_back(bytes);
        if (!reactions.empty()) {
            steps_ = std::move(reactions.front());
            reactions.pop_front();
        }
        return true;
    }

    WaitResult WaitReadable(int seconds) override
    {
        waits.push_back(seconds);
        if (!pending.empty() || closed) return WaitResult::Readable;
        if (seconds == 0 || steps_.empty()) {
            // An unbounded wait with nothing scripted would hang a real socket; report a
            // close so that a faulty test ends instead.
            if (seconds < 0) closed = true;
            return seconds < 0 ? WaitResult::Readable : WaitResult::TimedOut;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        switch (step.kind) {
        case Step::Data: pending = std::move(step.bytes); return WaitResult::Readable;
        case Step::Quiet: return WaitResult::TimedOut;
        case Step::Fail: return WaitResult::Failed;
        case Step::Close: closed = true; return WaitResult::Readable;
        }
        return WaitResult::Failed;
    }

    std::size_t Receive(char* buffer, std::size_t capacity) override
    {
        const std::size_t n = std::min(capacity, pending.size());
        pending.copy(buffer, n);
        pending.erase(0, n);
        return n;
    }

    bool PeerClosed() override { return closed; }
    void Close() override { closed = true; }

    std::size_t UnusedSteps() const { return steps_.size(); }

private:
    std::deque<Step> steps_;
};

}  // namespace quarn::testing

#pragma once
// A connection for the fuzz targets: each command sent gets the next scripted reply in
// one piece; a command without one (or with an empty one) gets no answer. Every command
// sent is kept.

#include "net/connection.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace quarn::fuzzing {

class FuzzConnection final : public Connection {
public:
    std::deque<std::string> replies;
    std::string answerEverything;  // used when replies has run out; empty: no answer
    std::vector<std::string> sent;

    bool SendAll(std::string_view bytes) override
    {
        sent.emplace_back(bytes);
        if (!replies.empty()) {
            pending_ = std::move(replies.front());
            replies.pop_front();
        } else {
            pending_ = answerEverything;
        }
        return true;
    }
    WaitResult WaitReadable(int) override { return pending_.empty() ? WaitResult::TimedOut : WaitResult::Readable; }
    std::size_t Receive(char* buffer, std::size_t capacity) override
    {
        const std::size_t n = std::min(capacity, pending_.size());
        std::memcpy(buffer, pending_.data(), n);
        pending_.erase(0, n);
        return n;
    }
    bool PeerClosed() override { return false; }
    void Close() override {}

private:
    std::string pending_;
};

}  // namespace quarn::fuzzing

#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/command.h"
#include "sim/fault.h"

namespace quarn::sim {

// One piece of output, timed from the moment the reply is due.
struct TimedPiece {
    std::chrono::milliseconds at{0};
    std::string bytes;
    bool close = false;  // close the connection once these bytes are out
    bool stale = false;  // not part of the reply sequence (later replies do not wait for it)
    bool reset = false;  // with close: reset the connection (RST) instead of closing it
};

// The pieces that carry `reply` to the client, as `fault` (if any) bends them.
std::vector<TimedPiece> PlanReply(const Reply& reply, const Fault* fault);

// `size` bytes of binary noise: NULs, 0xFF, stray control bytes; never a "+OK" or "-ERR".
std::string GarbageBytes(std::size_t size);
// `size` bytes of text lines ending in `ending`; the ending is the only marker in it.
std::string OversizedText(std::size_t size, std::string_view ending);

// The faults set by the tests, looked up per device and command word.
class FaultBook {
public:
    void Set(int device, std::string word, Fault fault);
    void Clear() { rules_.clear(); }
    // The fault for this line, if any; one use of a counted fault is consumed.
    std::optional<Fault> Take(int device, std::string_view word);

private:
    struct Rule {
        int device;
        std::string word;
        Fault fault;
    };
    std::vector<Rule>::iterator Find(int device, std::string_view word);

    std::vector<Rule> rules_;
};

}  // namespace quarn::sim

#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::sim {

// The device index that makes a fault apply to every device.
inline constexpr int kAllDevices = -1;

// The command word that selects the greeting sent on connect.
inline constexpr std::string_view kGreetingWord = "<greeting>";

// A misbehaviour of the device, applied to the reply of matching commands.
// The command itself still runs (its state change happens); only what goes back changes.
struct Fault {
    using Ms = std::chrono::milliseconds;

    enum class Kind {
        kReply,      // the normal reply (possibly delayed, split, followed by stale bytes)
        kNoReply,    // nothing is sent
        kClose,      // the connection is closed (or reset) instead of replying, after `closeAfterBytes`
        kGarbage,    // the reply is replaced by binary garbage of `garbageSize` bytes
        kOversized,  // the reply is replaced by `oversizedSize` bytes ending in `oversizedEnding`
        kAnswer,     // the reply is replaced by `answer`, byte for byte
    };

    Kind kind = Kind::kReply;
    Ms delay{0};                       // wait before the reply (or the close) starts
    std::vector<std::size_t> splitAt;  // byte offsets at which the reply is cut into pieces
    std::vector<Ms> gaps;              // gaps[i] is the pause before piece i+1; the last one repeats
    std::string staleBytes;            // sent `staleAfter` after the reply; empty = none
    Ms staleAfter{0};
    std::size_t garbageSize = 64;
    std::size_t oversizedSize = 60000;
    std::string oversizedEnding = "+OK\r\n";
    std::string answer;
    std::size_t closeAfterBytes = 0;  // kClose: this many bytes of the reply go out first
    bool reset = false;               // kClose: the connection is reset (RST), not closed
    int count = -1;                   // applies to the next `count` matching lines; negative = always

    static Fault Delay(Ms delay);
    static Fault Split(std::vector<std::size_t> offsets, Ms gap);
    static Fault NoReply();
    static Fault Close(std::size_t afterBytes = 0);
    static Fault Reset(std::size_t afterBytes = 0);
    static Fault Stale(std::string bytes, Ms after);
    static Fault Garbage(std::size_t size = 64);
    static Fault Oversized(std::size_t size = 60000, std::string ending = "+OK\r\n");
    // Answers with bytes instead of the reply (a refusal, a cut list, an unexpected text).
    static Fault Answer(std::string bytes);

    Fault& Times(int n)
    {
        count = n;
        return *this;
    }
};

}  // namespace quarn::sim

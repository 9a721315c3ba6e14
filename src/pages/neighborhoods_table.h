#pragma once
// The device's periodic inquiry as the Neighborhoods page reads and starts it, and the
// Bluetooth devices it found ("ngbrh").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// The inquiry access codes of the combo: index 0 General, index 1 Limited.
inline constexpr const char* kGeneralAccessCode = "0x9E8B33";
inline constexpr const char* kLimitedAccessCode = "0x9E8B00";

// What a "pinq" reply says: "+OK On 10 5 0x9E8B33".
struct PeriodicInquiry {
    bool on = false;
    std::string interval;
    std::string length;
    int accessCode = 1;  // 0 only for the general code
};

// Reads a "pinq" reply: on when "On" stands anywhere in it; after the first blank at or
// after index 4 come the interval, the length and the access code, separated by blanks.
// Every value stops at the line end; missing ones are empty, and an access code other
// than the general one (or none) is Limited.
PeriodicInquiry ReadPeriodicInquiry(std::string_view reply);

// "pinq on <interval> <length> <code>\r\n" as one line: CR and LF are left out of the
// values.
std::string PinqOnCommand(std::string_view interval, std::string_view length, int accessCode);

// One device found: its address, class of device and friendly name.
struct Neighbour {
    std::string address;
    std::string classOfDevice;
    std::string name;
};

// The devices of an "ngbrh" reply, one a line: the address in characters 0 to 16, the
// class of device in the 8 characters from index 18, the name from index 27. The lines
// end at an empty line or at the first one holding "+OK"; lines past kMostListRows are
// counted in dropped.
struct Neighbours {
    std::vector<Neighbour> rows;
    std::size_t dropped = 0;
};
Neighbours ReadNeighbours(std::string_view reply);

}  // namespace quarn

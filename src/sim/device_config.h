#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarn::sim {

// First line of the "help" reply of a device that knows every command. The words are
// upper case so that a case-sensitive search for an upper-cased name finds each of them.
std::string DefaultCommandList();

// `list` without the blank-separated word `word` (compared upper-cased); the other words
// keep their order. Used to simulate a device that lacks an optional command.
std::string RemoveCommandWord(std::string_view list, std::string_view word);

// Identity and login of one simulated device.
struct DeviceConfig {
    std::string productName = "Velmo-Quarn";
    std::string modelCode = "100";
    std::string serialNumber;      // e.g. "VQ-0001"
    std::string ipAddress;         // a 127.x.x.x address; control server and unicast discovery bind here
    uint16_t controlPort = 0;      // 0 = ephemeral; holds the bound port once started
    std::array<uint8_t, 6> mac{};  // sent in this order
    std::string friendlyName;
    std::array<uint8_t, 6> bdAddress{};  // most significant byte first, as written "01:02:..";
                                         // sent least significant byte first
    std::string user = "admin";
    std::string password = "admin";
    std::string commandList = DefaultCommandList();
    std::string mode = "Server Mode";  // current operation mode text
};

}  // namespace quarn::sim

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/device_config.h"

namespace quarn::sim {

inline constexpr std::array<uint8_t, 4> kDiscoveryRequest = {0xFA, 0x05, 0x21, 0xEA};
inline constexpr std::array<uint8_t, 4> kDiscoveryReplyHeader = {0xFA, 0x05, 0x21, 0xEF};

// True for exactly the four request bytes.
bool IsDiscoveryRequest(const uint8_t* data, std::size_t size);

// The header and the eight records (type, length, value) that describe the device:
// 1 product name, 2 model code, 3 serial number, 4 IP address, 5 control port,
// 6 MAC address, 7 friendly name, 8 Bluetooth address (least significant byte first).
// Texts carry a terminating zero byte and are cut to fit a one-byte length.
std::vector<uint8_t> BuildDiscoveryReply(const DeviceConfig& device);

}  // namespace quarn::sim

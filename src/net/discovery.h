#pragma once
// The discovery protocol: the 4-byte request and the device's type-length-value reply.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quarn {

inline constexpr std::uint16_t kDiscoveryPort = 9097;
inline constexpr std::size_t kLargestDiscoveryReply = 500;
inline constexpr std::array<std::uint8_t, 4> kDiscoveryRequest{0xFA, 0x05, 0x21, 0xEA};
inline constexpr std::array<std::uint8_t, 4> kDiscoveryReplyHeader{0xFA, 0x05, 0x21, 0xEF};
inline constexpr int kDiscoveryRecordCount = 8;

// What a device reports about itself, in the device list's column order.
struct DeviceRecord {
    std::string friendlyName;  // type 7
    std::string modelCode;     // type 2
    std::string serialNumber;  // type 3
    std::string ipAddress;     // type 4
    std::string controlPort;   // type 5
    std::string macAddress;    // type 6
    std::string productName;   // type 1
    std::string bdAddress;     // type 8

    bool operator==(const DeviceRecord&) const = default;
};

// Parses one datagram (only its first 500 bytes count). Returns nothing when it holds no
// reply header with a byte after it, or when one of the eight records runs past its end.
std::optional<DeviceRecord> ParseDiscoveryReply(const std::uint8_t* data, std::size_t size);

}  // namespace quarn

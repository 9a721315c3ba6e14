/*
 * Parses one discovery datagram into a DeviceRecord. It finds the reply header, then reads eight
 * type-length-value records after it. Each record is a type byte, a length byte and that many
 * value bytes. StoreRecord formats each known type into its column.
 */
#include "net/discovery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quarn {

namespace {

// Offset of the first header with at least one byte after it.
std::optional<std::size_t> FindHeader(const std::uint8_t* data, std::size_t size)
{
    const std::size_t h = kDiscoveryReplyHeader.size();
    // Requiring offset + h < size leaves at least one byte after the header, so a 4-byte datagram
    // that is only the header matches nothing.
    for (std::size_t offset = 0; offset + h < size; ++offset) {
        if (std::equal(kDiscoveryReplyHeader.begin(), kDiscoveryReplyHeader.end(), data + offset)) return offset;
    }
    return std::nullopt;
}

std::string TextUpToZero(const std::uint8_t* value, std::size_t length)
{
    const auto* end = std::find(value, value + length, 0);
    return std::string(reinterpret_cast<const char*>(value), static_cast<std::size_t>(end - value));
}

std::string SixBytesHex(const std::uint8_t* value, bool reversed)
{
    std::uint8_t b[6];
    // Type 8 passes reversed = true, so value bytes 01 02 03 04 05 06 print as
    // "06:05:04:03:02:01".
    for (int i = 0; i < 6; ++i) b[i] = reversed ? value[5 - i] : value[i];
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    return text;
}

std::string DottedAddress(const std::uint8_t* value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", value[0], value[1], value[2], value[3]);
    return text;
}

// The two bytes are read high byte first, so 0x1F 0x90 gives "8080".
std::string PortNumber(const std::uint8_t* value) { return std::to_string((static_cast<unsigned>(value[0]) << 8) | value[1]); }

// Formats one record into its column. A fixed-size value shorter than its size cannot be
// read and leaves the column empty; an unknown type changes nothing.
void StoreRecord(DeviceRecord& record, std::uint8_t type, const std::uint8_t* value, std::size_t length)
{
    switch (type) {
    case 1: record.productName = TextUpToZero(value, length); break;
    case 2: record.modelCode = TextUpToZero(value, length); break;
    case 3: record.serialNumber = TextUpToZero(value, length); break;
    case 4: record.ipAddress = length >= 4 ? DottedAddress(value) : std::string(); break;
    case 5: record.controlPort = length >= 2 ? PortNumber(value) : std::string(); break;
    case 6: record.macAddress = length >= 6 ? SixBytesHex(value, false) : std::string(); break;
    case 7: record.friendlyName = TextUpToZero(value, length); break;
    case 8: record.bdAddress = length >= 6 ? SixBytesHex(value, true) : std::string(); break;
    default: break;
    }
}

}  // namespace

std::optional<DeviceRecord> ParseDiscoveryReply(const std::uint8_t* data, std::size_t size)
{
    size = std::min(size, kLargestDiscoveryReply);
    const auto header = FindHeader(data, size);
    if (!header) return std::nullopt;

    DeviceRecord record;
    std::size_t at = *header + kDiscoveryReplyHeader.size();
    for (int i = 0; i < kDiscoveryRecordCount; ++i) {
        // The variable at never passes size, because each advance is checked first, so size - at
        // cannot wrap. Records of unknown type still count toward the eight, and a repeated type
        // overwrites the earlier value.
        if (size - at < 2) return std::nullopt;
        const std::uint8_t type = data[at];
        const std::size_t length = data[at + 1];
        at += 2;
        if (size - at < length) return std::nullopt;
        StoreRecord(record, type, data + at, length);
        at += length;
    }
    return record;
}

}  // namespace quarn

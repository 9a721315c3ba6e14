/*
 * The builder grows one byte vector in call order. Header appends kDiscoveryReplyHeader, and
 * Record appends a type byte, a one-byte length and the value. Text passes a string's characters
 * to Record, and Prefix adds raw bytes with neither type nor length. Bytes hands back a copy, and
 * TypicalReply chains record types 1 to 8 after the header.
 */
#pragma once
// Builds discovery reply datagrams record by record.

#include "net/discovery.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::testing {

class ReplyBuilder {
public:
    // Prefix lets a test place arbitrary bytes, such as ones before the header.
    ReplyBuilder& Prefix(std::vector<std::uint8_t> bytes)
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    ReplyBuilder& Header()
    {
        bytes_.insert(bytes_.end(), kDiscoveryReplyHeader.begin(), kDiscoveryReplyHeader.end());
        return *this;
    }
    ReplyBuilder& Record(std::uint8_t type, std::vector<std::uint8_t> value)
    {
        bytes_.push_back(type);
        // The length is the value's size as one byte, so a 4-byte address becomes 4, 4, followed
        // by the address bytes.
        bytes_.push_back(static_cast<std::uint8_t>(value.size()));
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        return *this;
    }
    ReplyBuilder& Text(std::uint8_t type, const std::string& text)
    {
        return Record(type, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // A copy is returned, so the builder can keep appending afterwards.
    std::vector<std::uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// A complete reply in type order.
inline ReplyBuilder TypicalReply()
{
    ReplyBuilder b;
    b.Header()
        .Text(1, "Velmo-Quarn")
        .Text(2, "100")
        .Text(3, "VQ-0001")
        .Record(4, {127, 0, 0, 2})
        .Record(5, {0x1F, 0x40})
        .Record(6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E})
        .Text(7, "Quarn-Lab-1")
        .Record(8, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
    return b;
}

}  // namespace quarn::testing

/*
 * Recognises the four-byte discovery request and builds the reply datagram: the fixed header
 * followed by type-length-value records taken from a DeviceConfig. RecordWriter appends to the
 * caller's vector in place, so the header placed there first stays in front.
 */
#include "sim/discovery_reply.h"

#include <algorithm>
#include <string_view>

#include "sim/socket_util.h"

namespace quarn::sim {
namespace {

class RecordWriter {
public:
    explicit RecordWriter(std::vector<uint8_t>& out) : out_(out) {}

    void Bytes(uint8_t type, const uint8_t* value, std::size_t size)
    {
        out_.push_back(type);
        // The length is written as one byte; Text's cap keeps its values within it.
        out_.push_back(static_cast<uint8_t>(size));
        out_.insert(out_.end(), value, value + size);
    }

    void Text(uint8_t type, std::string_view text)
    {
        // 254 characters plus the terminating zero make 255, the largest one-byte length; a
        // 300-character name goes out as 254 characters, a zero and length 255.
        const std::size_t size = std::min<std::size_t>(text.size(), 254);
        std::vector<uint8_t> value(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
        value.push_back(0);
        Bytes(type, value.data(), value.size());
    }

private:
    std::vector<uint8_t>& out_;
};

}  // namespace

bool IsDiscoveryRequest(const uint8_t* data, std::size_t size)
{
    return size == kDiscoveryRequest.size() && std::equal(kDiscoveryRequest.begin(), kDiscoveryRequest.end(), data);
}

std::vector<uint8_t> BuildDiscoveryReply(const DeviceConfig& device)
{
    std::vector<uint8_t> out(kDiscoveryReplyHeader.begin(), kDiscoveryReplyHeader.end());
    RecordWriter records(out);
    records.Text(1, device.productName);
    records.Text(2, device.modelCode);
    records.Text(3, device.serialNumber);

    // An address that does not parse is sent as 0.0.0.0.
    const in_addr address = ParseIpv4(device.ipAddress).value_or(in_addr{});
    records.Bytes(4, reinterpret_cast<const uint8_t*>(&address.s_addr), 4);  // network order
    // The port is sent big-endian: 5000 (0x1388) becomes 0x13, 0x88.
    const uint8_t port[2] = {static_cast<uint8_t>(device.controlPort >> 8), static_cast<uint8_t>(device.controlPort & 0xFF)};
    records.Bytes(5, port, 2);
    records.Bytes(6, device.mac.data(), device.mac.size());
    records.Text(7, device.friendlyName);

    std::array<uint8_t, 6> bd = device.bdAddress;
    // Reversing turns the stored most-significant-first order into the least-significant-first
    // order sent.
    std::reverse(bd.begin(), bd.end());
    records.Bytes(8, bd.data(), bd.size());
    return out;
}

}  // namespace quarn::sim

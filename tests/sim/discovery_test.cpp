/*
 * Tests the UDP discovery answer. A probe sent to the discovery port gets, from each device that
 * hears it, a reply of numbered records, which ParseRecords decodes and the tests compare with
 * records built from the device's config. Broadcast and unicast probes are covered, as well as
 * byte order, exact matching of the request bytes, and cutting of long texts. Start is also
 * checked: it throws and leaves the simulator stopped when an address is outside loopback or is
 * used by two devices.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <set>

#include "sim/discovery_reply.h"
#include "sim/simulator.h"
#include "sim_test_support.h"

namespace quarn::sim {
namespace {

using namespace testing;

constexpr int kFirstOctet = 10;
// A loopback broadcast address; the first test shows that both devices answer it.
constexpr const char* kBroadcast = "127.255.255.255";

// Text records carry a terminating zero byte, so "ab" becomes 'a' 'b' 0.
std::vector<uint8_t> TextValue(const std::string& text)
{
    std::vector<uint8_t> value(text.begin(), text.end());
    value.push_back(0);
    return value;
}

// What the records of `device` must hold.
std::map<int, std::vector<uint8_t>> ExpectedRecords(const DeviceConfig& device)
{
    in_addr address{};
    // s_addr holds the address in network order, so ip[0] to ip[3] follow the dotted order.
    inet_pton(AF_INET, device.ipAddress.c_str(), &address);
    const auto* ip = reinterpret_cast<const uint8_t*>(&address.s_addr);
    // Records 1 to 8: record 5 puts the port high byte first (0x1234 gives 0x12 0x34), record 6
    // carries the MAC as stored, and record 8 carries the Bluetooth address reversed.
    return {
        {1, TextValue(device.productName)},
        {2, TextValue(device.modelCode)},
        {3, TextValue(device.serialNumber)},
        {4, {ip[0], ip[1], ip[2], ip[3]}},
        {5, {static_cast<uint8_t>(device.controlPort >> 8), static_cast<uint8_t>(device.controlPort & 0xFF)}},
        {6, {device.mac.begin(), device.mac.end()}},
        {7, TextValue(device.friendlyName)},
        {8, {device.bdAddress.rbegin(), device.bdAddress.rend()}},
    };
}

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) simulator_.AddDevice(TestDevice(i, kFirstOctet));
        simulator_.Start();
    }

    std::vector<Datagram> ProbeWith(const std::string& address, const std::vector<std::vector<uint8_t>>& payloads)
    {
        // Sends each payload and collects replies for 250 ms.
        return Probe(address, simulator_.DiscoveryPort(), payloads, Ms(250));
    }

    Simulator simulator_{TestOptions()};
};

TEST_F(DiscoveryTest, LoopbackBroadcastIsAnsweredByEveryDeviceFromItsOwnAddress)
{
    // A zero port would mean that no discovery socket was bound.
    ASSERT_NE(simulator_.DiscoveryPort(), 0);
    const std::vector<Datagram> replies = ProbeWith(kBroadcast, {DiscoveryRequest()});

    ASSERT_EQ(replies.size(), 2u);
    std::set<std::string> senders;
    for (const Datagram& reply : replies) {
        senders.insert(reply.fromAddress);
        EXPECT_EQ(reply.fromPort, simulator_.DiscoveryPort());
        // The sender's address tells which device's config the records must match.
        const int device = reply.fromAddress == simulator_.Device(0).ipAddress ? 0 : 1;
        const auto records = ParseRecords(reply.bytes);
        ASSERT_TRUE(records.has_value());
        EXPECT_EQ(*records, ExpectedRecords(simulator_.Device(device)));
    }
    EXPECT_EQ(senders, (std::set<std::string>{simulator_.Device(0).ipAddress, simulator_.Device(1).ipAddress}));
}

TEST_F(DiscoveryTest, BluetoothAddressGoesLeastSignificantByteFirstAndPortInNetworkOrder)
{
    const std::vector<Datagram> replies = ProbeWith(simulator_.Device(1).ipAddress, {DiscoveryRequest()});
    ASSERT_EQ(replies.size(), 1u);
    const auto records = ParseRecords(replies[0].bytes);
    ASSERT_TRUE(records.has_value());
    // These bytes are device 1's stored Bluetooth address in reverse order, whereas record 6 keeps
    // the MAC in its stored order.
    EXPECT_EQ(records->at(8), (std::vector<uint8_t>{0x21, 0x05, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(records->at(6), (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05, 0x11}));
    // The port is rebuilt high byte first.
    const uint16_t port = static_cast<uint16_t>(records->at(5)[0] << 8 | records->at(5)[1]);
    EXPECT_EQ(port, simulator_.ControlPort(1));
}

TEST_F(DiscoveryTest, UnicastProbeIsAnsweredOnlyByThatDevice)
{
    for (int device = 0; device < 2; ++device) {
        SCOPED_TRACE(device);
        const DeviceConfig config = simulator_.Device(device);
        const std::vector<Datagram> replies = ProbeWith(config.ipAddress, {DiscoveryRequest()});
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].fromAddress, config.ipAddress);
        const auto records = ParseRecords(replies[0].bytes);
        ASSERT_TRUE(records.has_value());
        EXPECT_EQ(records->at(7), TextValue(config.friendlyName));
    }
}

TEST_F(DiscoveryTest, OnlyTheExactRequestIsAnswered)
{
    // Near misses of the request: empty, short, one byte too long, last byte changed, reversed,
    // and shifted by a leading zero.
    const std::vector<std::vector<uint8_t>> others = {
        {},
        {0xFA, 0x05, 0x21},
        {0xFA, 0x05, 0x21, 0xEA, 0x00},
        {0xFA, 0x05, 0x21, 0xEF},
        {0xEA, 0x21, 0x05, 0xFA},
        {0x00, 0xFA, 0x05, 0x21, 0xEA},
    };
    for (const std::string& address : {std::string(kBroadcast), simulator_.Device(0).ipAddress}) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(ProbeWith(address, others).empty());
    }
    // The same socket path still answers the real request, so the silence above is selective.
    std::vector<std::vector<uint8_t>> mixed = others;
    mixed.push_back(DiscoveryRequest());
    // Two replies, one from each device, show that only the appended request was answered.
    EXPECT_EQ(ProbeWith(kBroadcast, mixed).size(), 2u);
}

TEST(DiscoveryReply, LongTextsAreCutToFitTheLengthByte)
{
    DeviceConfig device = TestDevice(0, kFirstOctet);
    device.friendlyName = std::string(300, 'n');
    const auto records = ParseRecords(BuildDiscoveryReply(device));
    ASSERT_TRUE(records.has_value());
    // 300 characters are cut to 254, so with the terminator the text is 255 bytes and fits the
    // one-byte length.
    EXPECT_EQ(records->at(7), TextValue(std::string(254, 'n')));
}

TEST(DiscoveryReply, RecognisesOnlyTheFourRequestBytes)
{
    const std::vector<uint8_t> request = DiscoveryRequest();
    EXPECT_TRUE(IsDiscoveryRequest(request.data(), request.size()));
    // Too few bytes are refused even when they match the start of the request.
    EXPECT_FALSE(IsDiscoveryRequest(request.data(), 3));
    const std::vector<uint8_t> reply = {0xFA, 0x05, 0x21, 0xEF};
    EXPECT_FALSE(IsDiscoveryRequest(reply.data(), reply.size()));
}

TEST(SimulatorStart, RefusesAddressesOutsideLoopback)
{
    struct Case {
        std::string deviceAddress;
        std::string broadcastAddress;
    };
    for (const Case& c :
         {Case{"10.0.0.2", "127.255.255.255"}, Case{"127.0.0.11", "10.255.255.255"}, Case{"not-an-address", "127.255.255.255"}}) {
        SCOPED_TRACE(c.deviceAddress + " " + c.broadcastAddress);
        SimulatorOptions options = TestOptions();
        options.broadcastAddress = c.broadcastAddress;
        Simulator simulator(options);
        DeviceConfig device = TestDevice(0, kFirstOctet);
        device.ipAddress = c.deviceAddress;
        simulator.AddDevice(device);
        EXPECT_THROW(simulator.Start(), std::runtime_error);
        // The failed Start leaves the simulator stopped.
        EXPECT_FALSE(simulator.Running());
    }
}

TEST(SimulatorStart, RefusesTwoDevicesOnOneAddress)
{
    Simulator simulator(TestOptions());
    simulator.AddDevice(TestDevice(0, kFirstOctet));
    // The same index gives both devices the same config, and so the same address.
    simulator.AddDevice(TestDevice(0, kFirstOctet));
    EXPECT_THROW(simulator.Start(), std::runtime_error);
}

}  // namespace
}  // namespace quarn::sim

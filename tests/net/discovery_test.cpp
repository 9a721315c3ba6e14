/*
 * Checks ParseDiscoveryReply, which turns one discovery datagram into a DeviceRecord of text
 * columns or into nothing. Replies are either built with ReplyBuilder, as a header followed by
 * type-tagged records made with Text or Record, or taken whole from TypicalReply, and each test
 * parses them through the Parse wrapper. The cases pin down the parser's rules: the header is
 * searched for, exactly eight records are read in any order, and each record type fills one
 * column. Fixed-size values are formatted from their first bytes, and a reply that is cut short or
 * reaches past the first 500 bytes yields no record.
 */
#include "discovery_reply_builder.h"
#include "net/discovery.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using testing::ReplyBuilder;
using testing::TypicalReply;

// Adapts a byte vector to the pointer-and-length form the parser takes; an empty vector passes its
// data() pointer with size zero.
std::optional<DeviceRecord> Parse(const std::vector<std::uint8_t>& bytes)
{
    return ParseDiscoveryReply(bytes.data(), bytes.size());
}

// The record TypicalReply parses to. The hand-built reply in RecordOrderDoesNotMatter shows where
// each column comes from: type 7 gives the first column, 2 the second, 3 the third, 4 the address,
// 5 the port, 6 the MAC, 1 the seventh column and 8 the last.
const DeviceRecord kTypical{"Quarn-Lab-1",       "100",         "VQ-0001",          "127.0.0.2", "8000",
                            "00:1A:2B:3C:4D:5E", "Velmo-Quarn", "06:05:04:03:02:01"};

TEST(DiscoveryReply, EachTypeIsFormattedIntoItsColumn)
{
    const auto record = Parse(TypicalReply().Bytes());
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, kTypical);
}

TEST(DiscoveryReply, RecordOrderDoesNotMatter)
{
    ReplyBuilder b;
    // Type 5 {0x1F, 0x40} is read big-endian, 0x1F * 256 + 0x40 = 8000. Type 8 bytes 01..06 come
    // out reversed as 06:05:04:03:02:01, while type 6 keeps its byte order.
    b.Header()
        .Text(7, "Quarn-Lab-1")
        .Record(6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E})
        .Record(5, {0x1F, 0x40})
        .Record(4, {127, 0, 0, 2})
        .Text(3, "VQ-0001")
        .Text(2, "100")
        .Text(1, "Velmo-Quarn")
        .Record(8, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
    const auto record = Parse(b.Bytes());
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, kTypical);
}

TEST(DiscoveryReply, HeaderIsFoundAfterIgnoredBytes)
{
    // The five bytes ahead of the reply begin with the same three bytes as the request, yet the
    // parse still settles on the real header that follows them.
    auto bytes = ReplyBuilder().Prefix({0xFA, 0x05, 0x21, 0x00, 0xFA}).Bytes();
    const auto reply = TypicalReply().Bytes();
    bytes.insert(bytes.end(), reply.begin(), reply.end());
    const auto record = Parse(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, kTypical);
}

TEST(DiscoveryReply, TextEndsAtTheFirstZeroByteAndValuesAreRawBytes)
{
    ReplyBuilder odd;
    // Type 7 text stops at its first zero, so "z" is dropped. Type 1 keeps 0xFF 0x80 as raw bytes.
    // Port {0xFF, 0xFF} gives 65535, a lone zero in type 3 gives an empty string, and hex digits
    // come out upper case.
    odd.Header()
        .Record(7, {'A', 'b', 0, 'z', 0})
        .Record(1, {0xFF, 0x80})
        .Record(2, {})
        .Record(5, {0xFF, 0xFF})
        .Record(4, {255, 0, 10, 1})
        .Record(3, {0})
        .Record(6, {0xFF, 0, 0, 0, 0, 1})
        .Record(8, {0xAB, 0, 0, 0, 0, 0xCD});
    const auto record = Parse(odd.Bytes());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->friendlyName, "Ab");
    EXPECT_EQ(record->productName, "\xFF\x80");
    EXPECT_EQ(record->modelCode, "");
    EXPECT_EQ(record->controlPort, "65535");
    EXPECT_EQ(record->ipAddress, "255.0.10.1");
    EXPECT_EQ(record->serialNumber, "");
    EXPECT_EQ(record->macAddress, "FF:00:00:00:00:01");
    EXPECT_EQ(record->bdAddress, "CD:00:00:00:00:AB");
}

TEST(DiscoveryReply, RepeatedTypeOverwritesAndUnknownTypeCountsAsARecord)
{
    ReplyBuilder b;
    // Eight records are read here: both type 7 records (the second wins), the unknown type 99, and
    // types 1 to 5. That makes the type 6 record the ninth, so the MAC column stays empty.
    b.Header()
        .Text(7, "first")
        .Text(7, "second")
        .Record(99, {1, 2, 3})  // skipped but counted
        .Text(1, "P")
        .Text(2, "M")
        .Text(3, "S")
        .Record(4, {127, 0, 0, 9})
        .Record(5, {0, 23})
        .Record(6, {1, 2, 3, 4, 5, 6});  // the ninth record: not read
    const auto record = Parse(b.Bytes());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->friendlyName, "second");
    EXPECT_EQ(record->controlPort, "23");
    EXPECT_EQ(record->macAddress, "");
}

TEST(DiscoveryReply, ANinthRecordIsNeverRead)
{
    // TypicalReply already holds eight records, so the appended one is the ninth, and the product
    // name stays as in kTypical.
    auto b = TypicalReply();
    b.Record(1, {});  // would empty the product name
    const auto record = Parse(b.Bytes());
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, kTypical);
}

TEST(DiscoveryReply, LongerFixedSizeValueIsReadFromItsFirstBytes)
{
    ReplyBuilder b;
    // Values longer than needed are read from their start: port 0x1F41 = 8001, the address from
    // its first four bytes, and both six-byte addresses from their first six.
    b.Header()
        .Record(4, {127, 0, 0, 5, 9, 9, 9})
        .Record(5, {0x1F, 0x41, 9, 9, 9, 9, 9})
        .Record(6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F})
        .Record(8, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07});
    // Four filler records bring the count to the eight the parser reads.
    for (int i = 0; i < 4; ++i) b.Text(1, "x");
    const auto record = Parse(b.Bytes());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ipAddress, "127.0.0.5");
    EXPECT_EQ(record->controlPort, "8001");
    EXPECT_EQ(record->macAddress, "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(record->bdAddress, "06:05:04:03:02:01");
}

TEST(DiscoveryReply, ShortFixedSizeValueLeavesItsColumnEmpty)
{
    ReplyBuilder b;
    // Each value here is shorter than its format needs: two of four address bytes, one of two port
    // bytes, and one and five of six. Each of those columns is left empty, while the record as a
    // whole still parses.
    b.Header().Record(4, {127, 0}).Record(5, {9}).Record(6, {1}).Record(8, {1, 2, 3, 4, 5});
    for (int i = 0; i < 4; ++i) b.Text(1, "x");
    const auto record = Parse(b.Bytes());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ipAddress, "");
    EXPECT_EQ(record->controlPort, "");
    EXPECT_EQ(record->macAddress, "");
    EXPECT_EQ(record->bdAddress, "");
}

TEST(DiscoveryReply, DatagramsThatAddNoRow)
{
    const auto typical = TypicalReply().Bytes();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"the request itself", {0xFA, 0x05, 0x21, 0xEA}},
        {"header without a byte after it", {0x00, 0xFA, 0x05, 0x21, 0xEF}},
        {"last record cut short", std::vector<std::uint8_t>(typical.begin(), typical.end() - 1)},
        {"length byte of a record missing", std::vector<std::uint8_t>(typical.begin(), typical.begin() + 4 + 13 + 1)},
        {"seven records only", ReplyBuilder()
                                   .Header()
                                   .Text(1, "a")
                                   .Text(2, "b")
                                   .Text(3, "c")
                                   .Text(4, "d")
                                   .Text(5, "e")
                                   .Text(6, "f")
                                   .Text(7, "g")
                                   .Bytes()},
        {"record length past the end", ReplyBuilder().Header().Record(1, {}).Prefix({2, 0xFF, 'x'}).Bytes()},
    };
    // Every datagram in the table must make Parse return nothing; the streamed text names the
    // failing case.
    for (const Case& c : cases) EXPECT_FALSE(Parse(c.bytes)) << c.what;
}

TEST(DiscoveryReply, OnlyTheFirstFiveHundredBytesCount)
{
    // 500 - 4 - 10 = 486 padding bytes put the reply's start at offset 486, so only 14 of its
    // bytes fall inside the first 500 and the parse fails. Removing 100 leading bytes moves the
    // start to 386, and the same reply is then found.
    std::vector<std::uint8_t> padding(500 - 4 - 10, 0xEE);
    auto bytes = ReplyBuilder().Prefix(padding).Bytes();
    const auto reply = TypicalReply().Bytes();
    bytes.insert(bytes.end(), reply.begin(), reply.end());  // the reply straddles byte 500
    EXPECT_FALSE(Parse(bytes));
    bytes.erase(bytes.begin(), bytes.begin() + 100);
    EXPECT_TRUE(Parse(bytes));
}

}  // namespace
}  // namespace quarn

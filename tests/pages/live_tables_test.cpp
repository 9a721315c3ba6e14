// The reply logic of the Connections, Neighborhoods and Repeater pages, without a view:
// the connection rows and their signal images, the periodic inquiry's values, the
// neighbours' cuts and the repeater topology.
#include "pages/connections_table.h"
#include "pages/neighborhoods_table.h"
#include "pages/repeater_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

TEST(SignalImage, ThresholdsOfQualityAndSignal)
{
    struct Case {
        const char* quality;
        const char* signal;
        int firmware;
        int image;
    };
    // The cases show the thresholds. Quality 215 or more with signal -8 or more is green, and a
    // signal of -9 turns it red. Quality 201 to 214 is yellow, and 200 or less is red. Firmware 21
    // behaves like 22, while 20 gives no image. Empty text reads as 0. " 230" and "+3" read as 230
    // and 3. "230x" and "-12dB" read as 230 and -12, which is red.
    const Case cases[] = {
        {"214", "0", 22, kSignalYellow},  {"215", "0", 22, kSignalGreen},    {"215", "-9", 22, kSignalRed},
        {"215", "-8", 22, kSignalGreen},  {"200", "0", 22, kSignalRed},      {"201", "0", 22, kSignalYellow},
        {"255", "-8", 21, kSignalGreen},  {"255", "0", 20, kNoSignalImage},  {"", "", 22, kSignalRed},
        {" 230", "+3", 22, kSignalGreen}, {"230x", "-12dB", 22, kSignalRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("quality \"") + c.quality + "\", signal \"" + c.signal + "\", firmware " +
                     std::to_string(c.firmware));
        EXPECT_EQ(SignalImageFor(c.firmware, c.quality, c.signal), c.image);
    }
}

TEST(SignalImage, FirmwareNumberOfVer)
{
    // The number is the major digit times ten plus the minor digit: 2.2.1 gives 22 and 1.7 gives
    // 17. Anything that cannot be read gives 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {"+OK Ver 2.2.1\r\n", 22},
        {"+OK Ver 2.1.0\r\n", 21},
        {"+OK Ver 2.0.9\r\n", 20},
        {"+OK Ver 1.7\r\n", 17},
        // Too short to hold the minor digit before the line end: no images, nothing read
        // past the end.
        {"+OK Ver 2\r\n", 0},
        {"+OK Ver 2.", 0},
        {"+OK\r\n", 0},
        {"", 0},
        {"+OK Ver x.y\r\n", 0},
    };
    for (const auto& [reply, number] : cases) {
        SCOPED_TRACE(reply);
        EXPECT_EQ(FirmwareNumberOfVer(reply), number);
    }
    // 2.0.9 reads as 20, which is below the firmware that shows images.
    EXPECT_EQ(SignalImageFor(FirmwareNumberOfVer("+OK Ver 2.0.9\r\n"), "230", "0"), kNoSignalImage);
}

TEST(SignalImage, DecimalValueReadsLikeAtoiWithoutOverflow)
{
    // Leading spaces are skipped, and reading stops at the first non-digit.
    EXPECT_EQ(DecimalValue("  -12abc"), -12);
    EXPECT_EQ(DecimalValue("abc"), 0);
    // Values past int are clamped to INT_MAX and INT_MIN instead of wrapping.
    EXPECT_EQ(DecimalValue("99999999999999999999"), 2147483647);
    EXPECT_EQ(DecimalValue("-99999999999999999999"), -2147483647 - 1);
}

TEST(ConnectionsTable, RowsColumnsAndImages)
{
    // Each row has nine fields. The first seven become columns, and quality and signal (the eighth
    // and ninth) pick the image for firmware 22: 232/-3 is green and 190/-2 is red.
    const ConnectionsTable table = ReadConnections(
        "0|bt0|1001|00:0B:24:1A:2B:01|Phone|100|200|232|-3\r\n"
        "1|bt1|1002|00:0B:24:1A:2B:02|Meter|5|6|190|-2\r\n"
        "+OK\r\n",
        22);
    EXPECT_EQ(table.end, LineWalkEnd::Complete);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].columns,
              (std::array<std::string, 7>{"0", "bt0", "1001", "00:0B:24:1A:2B:01", "Phone", "100", "200"}));
    EXPECT_EQ(table.rows[0].image, kSignalGreen);
    EXPECT_EQ(table.rows[1].image, kSignalRed);
    // A match needs both the first column and the address (fourth column). It returns the row
    // index, or -1 when there is no match.
    EXPECT_EQ(FindConnection(table.rows, "1", "00:0B:24:1A:2B:02"), 1);
    EXPECT_EQ(FindConnection(table.rows, "1", "00:0B:24:1A:2B:01"), -1);
}

TEST(ConnectionsTable, HowTheWalkEnds)
{
    struct Case {
        const char* reply;
        std::size_t rows;
        LineWalkEnd end;
    };
    // The walk is Complete at "+OK" or right after a line end. It is CutLastLine when rows were
    // read but the last line has no end. It is NoLineEnd when the first line has no end, even when
    // that line is "+OK".
    const Case cases[] = {
        {"+OK\r\n", 0, LineWalkEnd::Complete},
        {"0|a|b|c|d|e|f|230|0\r\n", 1, LineWalkEnd::Complete},  // no "+OK" line: ends quietly
        {"0|a|b|c|d|e|f|230|0\r\n1|a|b|c|d|e|f|230|0", 1, LineWalkEnd::CutLastLine},
        {"0|a|b|c|d|e|f|230|0", 0, LineWalkEnd::NoLineEnd},
        {"+OK", 0, LineWalkEnd::NoLineEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const ConnectionsTable table = ReadConnections(c.reply, 22);
        EXPECT_EQ(table.rows.size(), c.rows);
        EXPECT_EQ(table.end, c.end);
    }
}

TEST(ConnectionsTable, AMissingBarLeavesItsFieldEmpty)
{
    // Fields are cut one after another: a field without a "|" after it is empty and the
    // rest stays whole for the last field.
    const ConnectionsTable table = ReadConnections("7|bt0|1001\r\n+OK\r\n", 22);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].columns, (std::array<std::string, 7>{"7", "bt0", "", "", "", "", ""}));
    // The quality field is empty, which reads as 0 and gives red.
    EXPECT_EQ(table.rows[0].image, kSignalRed) << "quality 0";
}

TEST(ConnectionsTable, RowsPastTheBoundAreCounted)
{
    std::string reply;
    for (std::size_t i = 0; i < kMostListRows + 3; ++i) reply += std::to_string(i) + "|a|b|c|d|e|f|230|0\r\n";
    const ConnectionsTable table = ReadConnections(reply + "+OK\r\n", 22);
    EXPECT_EQ(table.rows.size(), kMostListRows);
    // Rows past the bound are counted rather than kept: 3 here.
    EXPECT_EQ(table.dropped, 3u);
}

TEST(PeriodicInquiry, ValuesOfTheReply)
{
    struct Case {
        const char* reply;
        bool on;
        const char* interval;
        const char* length;
        int accessCode;
    };
    // On or Off follows "+OK", then the interval, length and code. accessCode is 0 only when the
    // code is exactly "0x9E8B33" at the end of the line or reply. Any other code, a trailing space
    // or a missing code gives 1.
    const Case cases[] = {
        {"+OK On 10 5 0x9E8B33\r\n", true, "10", "5", 0},
        {"+OK Off 10 5 0x9E8B00\r\n", false, "10", "5", 1},
        {"+OK Off 10 5 0x123456\r\n", false, "10", "5", 1},
        {"+OK On 10 5 0x9E8B33 \r\n", true, "10", "5", 1},  // only the exact code is General
        // The cuts stop at the line end; missing words are empty and the code Limited.
        {"+OK Off 10\r\n", false, "10", "", 1},
        {"+OK Off 10 5\r\n", false, "10", "5", 1},
        {"+OK On\r\n", true, "", "", 1},
        {"+OK\r\n", false, "", "", 1},
        {"+OK On 10 5 0x9E8B33", true, "10", "5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const PeriodicInquiry inquiry = ReadPeriodicInquiry(c.reply);
        EXPECT_EQ(inquiry.on, c.on);
        EXPECT_EQ(inquiry.interval, c.interval);
        EXPECT_EQ(inquiry.length, c.length);
        EXPECT_EQ(inquiry.accessCode, c.accessCode);
    }
}

TEST(PeriodicInquiry, StartIsOneLine)
{
    // Code 0 writes 0x9E8B33 and code 1 writes 0x9E8B00. As the next lines show, -1 falls back to
    // the same code as 0, and empty values leave their spaces.
    EXPECT_EQ(PinqOnCommand("10", "5", 0), "pinq on 10 5 0x9E8B33\r\n");
    EXPECT_EQ(PinqOnCommand("10", "5", 1), "pinq on 10 5 0x9E8B00\r\n");
    EXPECT_EQ(PinqOnCommand("", "", -1), "pinq on   0x9E8B33\r\n");
    // Line ends are stripped from the values, so the command stays a single line.
    EXPECT_EQ(PinqOnCommand("10\r\n", "5\n", 0), "pinq on 10 5 0x9E8B33\r\n");
}

TEST(Neighbours, CutsAt17_18And27)
{
    // The address is the first 17 characters, the class starts at 18 and the name at 27. The line
    // after "+OK" is never read.
    const Neighbours found = ReadNeighbours(
        "00:1B:DC:0F:21:7A 0x5A020C Galaxy-Park\r\n"
        "00:0B:24:3C:11:02 0x001F00\r\n"
        "+OK\r\n"
        "00:0B:24:3C:11:03 0x001F00 After-The-End\r\n");
    ASSERT_EQ(found.rows.size(), 2u);
    EXPECT_EQ(found.rows[0].address, "00:1B:DC:0F:21:7A");
    EXPECT_EQ(found.rows[0].classOfDevice, "0x5A020C");
    EXPECT_EQ(found.rows[0].name, "Galaxy-Park");
    EXPECT_EQ(found.rows[1].classOfDevice, "0x001F00");
    EXPECT_EQ(found.rows[1].name, "") << "a line shorter than 27 characters has no name";
}

TEST(Neighbours, WhereTheLinesEnd)
{
    // A leading "+OK" ends the list before any row.
    EXPECT_TRUE(ReadNeighbours("+OK\r\n00:1B:DC:0F:21:7A 0x5A020C A\r\n").rows.empty());
    EXPECT_EQ(ReadNeighbours("00:1B:DC:0F:21:7A 0x5A020C A\r\n\r\n00:1B:DC:0F:21:7B 0x5A020C B\r\n+OK\r\n").rows.size(), 1u)
        << "an empty line ends the list";
    EXPECT_EQ(ReadNeighbours("00:1B:DC:0F:21:7A 0x5A020C A").rows.size(), 1u) << "a last line without line end";
    // A bare "\n" also ends a line.
    EXPECT_EQ(ReadNeighbours("00:1B:DC:0F:21:7A 0x5A020C A\n").rows.size(), 1u);
    EXPECT_TRUE(ReadNeighbours("").rows.empty());
}

// The tree as text, one line per item: depth, text, image, "+" when expanded.
std::vector<std::string> Outline(const RepeaterTree& tree)
{
    std::vector<std::string> lines;
    // std::function lets the lambda call itself for each level of children. Indentation is two
    // spaces per depth.
    const std::function<void(const std::vector<std::size_t>&, int)> walk = [&](const std::vector<std::size_t>& nodes, int depth) {
        for (std::size_t index : nodes) {
            const RepeaterTreeNode& node = tree.nodes[index];
            lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.text + " [" +
                            std::to_string(node.image) + "]" + (node.expanded ? " +" : ""));
            walk(node.children, depth + 1);
        }
    };
    walk(tree.roots, 0);
    return lines;
}

TEST(RepeaterTree, ARepeaterGoesFirstAndCarriesTheLinesNamingIt)
{
    // "R:A|B|x|y" makes "B ( y )" under A with image 0. A "D:" line makes "name ( third field )"
    // with image 1. Repeaters go before devices under the same parent, so B comes before Phone.
    // Sensor's line names B, so it goes under the repeater. In these outlines, only nodes with
    // children are marked expanded.
    const RepeaterTree tree = BuildRepeaterTree(
        "D:A|Phone|00:01\r\n"
        "R:A|B|x|y\r\n"
        "D:B|Sensor|00:02\r\n"
        "D:A|Meter|00:03\r\n"
        "+OK\r\n");
    EXPECT_EQ(Outline(tree), (std::vector<std::string>{
                                 "A [0] +",
                                 "  B ( y ) [0] +",
                                 "    Sensor ( 00:02 ) [1]",
                                 "  Phone ( 00:01 ) [1]",
                                 "  Meter ( 00:03 ) [1]",
                             }));
}

TEST(RepeaterTree, TheFirstNodeOfANameWins)
{
    // A repeater named like a top-level node already there does not take its lines.
    const RepeaterTree tree = BuildRepeaterTree("D:A|One|1\r\nD:B|Two|2\r\nR:B|A|x|d\r\nD:A|Three|3\r\n");
    EXPECT_EQ(Outline(tree), (std::vector<std::string>{
                                 "A [0] +",
                                 "  One ( 1 ) [1]",
                                 "  Three ( 3 ) [1]",
                                 "B [0] +",
                                 "  A ( d ) [0]",
                                 "  Two ( 2 ) [1]",
                             }));
}

TEST(RepeaterTree, EndsAtAnEmptyLineOrOk)
{
    EXPECT_TRUE(BuildRepeaterTree("+OK\r\nD:A|B|C\r\n").roots.empty());
    // An empty line ends the tree, so the second device is never read.
    EXPECT_EQ(BuildRepeaterTree("D:A|B|C\r\n\r\nD:X|Y|Z\r\n").roots.size(), 1u);
    EXPECT_EQ(BuildRepeaterTree("D:A|B|C\r\nD:A|D|E\r\n+OK\r\n").roots.size(), 1u) << "two devices, one parent";
}

TEST(RepeaterTree, FieldsOfALine)
{
    struct Case {
        const char* line;
        std::size_t count;
        std::vector<std::string> fields;
    };
    // An R line has four fields and a D line three, after the two-character prefix. The last field
    // keeps any further bars, as in "C|D".
    const std::vector<Case> cases = {
        {"R:A|B|x|y", 4, {"A", "B", "x", "y"}},
        {"D:A|B|C|D", 3, {"A", "B", "C|D"}},
        // A missing "|": that field runs to the line end, later ones are empty.
        {"R:A|B", 4, {"A", "B", "", ""}},
        {"D:A", 3, {"A", "", ""}},
        {"R:", 4, {"", "", "", ""}},
        {"R", 4, {"", "", "", ""}},
        // The search for the next "|" starts two characters past the last one.
        {"D:A||B|C", 3, {"A", "|B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RepeaterLineFields(c.line, c.count), c.fields);
    }
}

TEST(RepeaterTree, ADeepChainAndTheBound)
{
    std::string reply = "R:N0|N1|x|d\r\n";
    // Each repeater names the previous one as its parent, which builds a chain 3001 nodes deep
    // under the single root N0.
    for (int i = 1; i < 3000; ++i) reply += "R:N" + std::to_string(i) + "|N" + std::to_string(i + 1) + "|x|d\r\n";
    const RepeaterTree chain = BuildRepeaterTree(reply);
    EXPECT_EQ(chain.nodes.size(), 3001u);
    EXPECT_EQ(chain.roots.size(), 1u);

    std::string many;
    for (std::size_t i = 0; i < kMostListRows + 2; ++i) many += "D:A|B|C\r\n";
    const RepeaterTree bounded = BuildRepeaterTree(many);
    // The bound counts device lines: one parent node plus kMostListRows devices. The two lines
    // past the bound are dropped.
    EXPECT_EQ(bounded.nodes.size(), kMostListRows + 1);
    EXPECT_EQ(bounded.dropped, 2u);
}

}  // namespace
}  // namespace quarn

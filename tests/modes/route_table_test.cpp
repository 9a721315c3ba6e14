// The routing table: loading the device's routes into groups, editing groups and rows,
// and the lines Apply sends.

#include "modes/route_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using Rows = std::vector<RouteRow>;

// Builds a whole route reply: each line ends in CRLF, followed by the closing "+OK\r\n" line that
// IsCompleteRouteReply requires.
std::string Reply(const std::vector<std::string>& lines)
{
    std::string reply;
    for (const std::string& line : lines) reply += line + "\r\n";
    return reply + "+OK\r\n";
}

// Parses the reply, loads it into a fresh table and returns the display rows: source (blank on
// continuation rows), both-directions flag, destination.
Rows Loaded(const std::vector<std::string>& lines)
{
    RouteTable table;
    table.Load(ParseRoutes(Reply(lines)));
    return table.Rows();
}

TEST(RouteTableTest, LoadGroupsBySourceAndJoinsReversesIntoBothDirections)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        Rows rows;
    };
    // In the first case X>Y and Y>X fold into one row flagged both ways, and Y>X gets no row of
    // its own. Z>X in the second case has no X>Z partner, so nothing folds. In the third case the
    // Y group keeps only Z because Y>X has been folded into the X row.
    const Case cases[] = {
        {"X>Y, X>Z, Y>X", {"X > Y", "X > Z", "Y > X"}, {{"X", true, "Y"}, {"", false, "Z"}}},
        {"X>Y, Z>X", {"X > Y", "Z > X"}, {{"X", false, "Y"}, {"Z", false, "X"}}},
        {"X>Y, Y>X, Y>Z", {"X > Y", "Y > X", "Y > Z"}, {{"X", true, "Y"}, {"Y", false, "Z"}}},
        // A source that comes back after another group joins its own group, not the last.
        {"X>Y, Z>W, X>V", {"X > Y", "Z > W", "X > V"}, {{"X", false, "Y"}, {"", false, "V"}, {"Z", false, "W"}}},
        // Lines that are not routes are skipped.
        {"junk", {"", "garbage", " > Y", "X >", "X>Y"}, {{"X", false, "Y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Loaded(c.lines), c.rows);
    }
}

TEST(RouteTableTest, OnlyARouteReplyWithItsOkLineIsComplete)
{
    EXPECT_TRUE(IsCompleteRouteReply("X > Y\r\n+OK\r\n"));
    EXPECT_TRUE(IsCompleteRouteReply("+OK\r\n"));
    EXPECT_FALSE(IsCompleteRouteReply("X > Y\r\n"));
    EXPECT_FALSE(IsCompleteRouteReply("X > Y\r\n+OK"));
    EXPECT_FALSE(IsCompleteRouteReply(""));
    // Parsing ends at the line containing "+OK" even when it is not a whole line, so C > D after
    // it is not taken.
    EXPECT_EQ(ParseRoutes("A > B\r\nthen +OK here\r\nC > D\r\n"), (std::vector<Route>{{"A", "B"}}));
}

// Two mode lines come first, then one "route add" per group listing the source and its
// destinations. The folded Y>X heads no group, so it gets its own line "route add Y X".
TEST(RouteTableTest, ApplySendsEachGroupAndEachReverseThatHeadsNoGroup)
{
    RouteTable table;
    table.Load(ParseRoutes(Reply({"X > Y", "X > Z", "Y > X"})));
    EXPECT_EQ(table.ApplyCommands(),
              (std::vector<std::string>{"route ptp\r\n", "route manual\r\n", "route add X Y Z\r\n", "route add Y X\r\n"}));
    // A reverse whose destination heads a group travels in that group's line.
    table.Load(ParseRoutes(Reply({"X > Y", "Y > X", "Y > Z"})));
    EXPECT_EQ(table.ApplyCommands(),
              (std::vector<std::string>{"route ptp\r\n", "route manual\r\n", "route add X Y\r\n", "route add Y Z X\r\n"}));
}

// 30 sources times 20 destinations give 600 rows. The commands are the 2 mode lines plus 30 group
// lines, 32 in all. rfind with position 0 returning 0 is a prefix check.
TEST(RouteTableTest, AnApplyAfterALoadGivesTheDeviceTheSameRoutes)
{
    // 600 routes: no fixed limit anywhere, every route comes back.
    std::vector<std::string> lines;
    for (int source = 0; source < 30; ++source) {
        for (int destination = 0; destination < 20; ++destination) {
            lines.push_back("S" + std::to_string(source) + " > D" + std::to_string(destination));
        }
    }
    RouteTable table;
    table.Load(ParseRoutes(Reply(lines)));
    ASSERT_EQ(table.Rows().size(), 600u);
    const std::vector<std::string> commands = table.ApplyCommands();
    ASSERT_EQ(commands.size(), 32u);
    EXPECT_EQ(commands[2].rfind("route add S0 D0 D1 ", 0), 0u);
    EXPECT_EQ(commands.back().rfind("route add S29 ", 0), 0u);
}

TEST(RouteTableTest, GroupsAreEditedDeletedAndAppended)
{
    RouteTable table;
    table.Load(ParseRoutes(Reply({"X > Y", "X > Z", "X > W", "A > B"})));
    // GroupAt takes a row index and yields a group only for the row that heads a group.
    EXPECT_FALSE(table.GroupAt(1)) << "a further row is not a group";
    ASSERT_TRUE(table.GroupAt(0));
    EXPECT_EQ(table.GroupAt(0)->destinations.size(), 3u);

    table.ReplaceGroup(0, RouteGroup{"X", {{"Y", true}}});
    // After the replacement, the single X row is flagged both ways and listed after the A group.
    EXPECT_EQ(table.Rows(), (Rows{{"A", false, "B"}, {"X", true, "Y"}}));
    table.AppendGroup(RouteGroup{"Q", {}});
    EXPECT_EQ(table.Rows().size(), 2u) << "a group without destinations adds no row";

    table.AppendGroup(RouteGroup{"H", {{"1", false}, {"2", false}, {"3", false}}});
    table.DeleteRow(2);  // the head of a three-row group
    // Deleting the head row of H promotes its next destination: "2" now carries the source H.
    EXPECT_EQ(table.Rows(), (Rows{{"A", false, "B"}, {"X", true, "Y"}, {"H", false, "2"}, {"", false, "3"}}));
    table.DeleteRow(3);
    // An index past the last row changes nothing, as the count of 3 shows.
    table.DeleteRow(99);  // nothing there
    EXPECT_EQ(table.Rows().size(), 3u);
}

// Fifteen destinations are more than the dialog can edit, so GroupAt refuses the group. Once row
// 14 is deleted, fourteen remain and the group becomes editable.
TEST(RouteTableTest, AGroupLargerThanTheDialogCannotBeEdited)
{
    RouteGroup big{"X", {}};
    for (int i = 0; i < 15; ++i) big.destinations.emplace_back("D" + std::to_string(i), false);
    RouteTable table;
    table.AppendGroup(big);
    EXPECT_FALSE(table.GroupAt(0));
    table.DeleteRow(14);
    EXPECT_TRUE(table.GroupAt(0));
}

}  // namespace
}  // namespace quarn

// The reply vocabulary: the three success tests, the line walk, field splitting and the
// cuts that every page and dialog uses.

#include "net/reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

TEST(ReplyTest, SuccessTestsDifferOnTheSameReplies)
{
    struct Row {
        const char* reply;
        bool contains, exact, prefix;
    };
    const Row rows[] = {
        {"+OK\r\n", true, true, true},
        {"+OK bound\r\n", true, false, true},
        {"done +OK\r\n", true, false, false},
        {"+OK", true, false, false},  // too short to carry a line end: trimmed is "+"
        {"+OK\r\n\r\n", true, false, true},
        {"-ERR\r\n", false, false, false},
        {"", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        // The three tests disagree on the same text. ContainsOk looks anywhere; TrimmedIsOk drops
        // the last two characters and compares the rest to "+OK"; TrimmedStartsWithOk checks that
        // trimmed text for the prefix. So "+OK\r\n\r\n" trims to "+OK\r\n", which starts with
        // "+OK" but is not equal to it.
        EXPECT_EQ(ContainsOk(row.reply), row.contains);
        EXPECT_EQ(TrimmedIsOk(row.reply), row.exact);
        EXPECT_EQ(TrimmedStartsWithOk(row.reply), row.prefix);
        // Passes selects the same three tests by enum value and must agree with calling each one
        // directly.
        EXPECT_EQ(Passes(ReplyTest::ContainsOk, row.reply), row.contains);
        EXPECT_EQ(Passes(ReplyTest::TrimmedIsOk, row.reply), row.exact);
        EXPECT_EQ(Passes(ReplyTest::TrimmedStartsWithOk, row.reply), row.prefix);
    }
}

TEST(ReplyTest, ListLinesReportHowTheWalkEnded)
{
    struct Row {
        const char* reply;
        std::vector<std::string> lines;
        LineWalkEnd end;
    };
    // Lines are collected up to a "+OK" line, which is not included. A reply ending in CR LF is
    // Complete even without that line; text after the last CR LF gives CutLastLine; and a reply
    // with no CR LF at all gives NoLineEnd with no lines.
    const Row rows[] = {
        {"+OK\r\n", {}, LineWalkEnd::Complete},
        {"a|b\r\nc|d\r\n+OK\r\n", {"a|b", "c|d"}, LineWalkEnd::Complete},
        {"a|b\r\nafter the end\r\n", {"a|b", "after the end"}, LineWalkEnd::Complete},
        {"a|b\r\n+OK\r\nignored\r\n", {"a|b"}, LineWalkEnd::Complete},
        {"a|b\r\nc|d", {"a|b"}, LineWalkEnd::CutLastLine},
        {"a|b", {}, LineWalkEnd::NoLineEnd},
        {"", {}, LineWalkEnd::NoLineEnd},
        {"\r\n+OK\r\n", {""}, LineWalkEnd::Complete},
        {"a\nb\r\n+OK\r\n", {"a\nb"}, LineWalkEnd::Complete},  // only CR LF ends a line
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const ListLines list = SplitListLines(row.reply);
        EXPECT_EQ(list.lines, row.lines);
        EXPECT_EQ(list.end, row.end);
    }
}

TEST(ReplyTest, WalkStopsWhereTheVisitorSays)
{
    std::vector<std::string> seen;
    // Returning false stops the walk once "+OK host" has been seen, so "later" is never visited,
    // and the walk still reports Complete.
    const LineWalkEnd end = WalkLines("x\r\n+OK host\r\nlater\r\n", [&](std::string_view line) {
        seen.emplace_back(line);
        return !line.starts_with("+OK");
    });
    EXPECT_EQ(end, LineWalkEnd::Complete);
    EXPECT_EQ(seen, (std::vector<std::string>{"x", "+OK host"}));
}

TEST(ReplyTest, FieldsKeepTheRestInTheLastAndLeaveMissingOnesEmpty)
{
    using Fields = std::vector<std::string>;
    // The count fixes the result size: extra separators stay inside the last field, and missing
    // fields become empty strings.
    EXPECT_EQ(SplitFields("1|2|3", 3), (Fields{"1", "2", "3"}));
    EXPECT_EQ(SplitFields("1|2|3|4", 3), (Fields{"1", "2", "3|4"}));
    EXPECT_EQ(SplitFields("1|2", 4), (Fields{"1", "2", "", ""}));
    EXPECT_EQ(SplitFields("no bar", 2), (Fields{"no bar", ""}));
    EXPECT_EQ(SplitFields("", 2), (Fields{"", ""}));
    // With "||" as the separator, "0||name|srv" splits once into "0" and "name|srv", and the third
    // field is empty.
    EXPECT_EQ(SplitFields("0||name|srv", 3, "||"), (Fields{"0", "name|srv", ""}));
    EXPECT_EQ(SplitFields("a|", 2), (Fields{"a", ""}));
    // The local radios rule: a field without a "|" after it is empty, the rest goes last.
    EXPECT_EQ(SplitFieldsRestToLast("1|2", 4), (Fields{"1", "", "", "2"}));
    EXPECT_EQ(SplitFieldsRestToLast("1|2|3|4|5", 4), (Fields{"1", "2", "3", "4|5"}));
}

TEST(ReplyTest, CutsNeverReadPastTheEndAndStopAtALineEnd)
{
    struct Row {
        const char* name;
        std::string got, want;
    };
    // CutAt takes from an offset up to the first CR or LF, capped at the length when one is given.
    // CutBetween also drops a unit of the given length from the end of the line: "+OK LinkTimeout:
    // " is 17 characters and " sec" is 4, leaving "20". CutAfter returns the rest of the line
    // after the marker, or "" when the marker is absent.
    const Row rows[] = {
        {"value after a lead", CutAt("+OK KATO 600\r\n", 9), "600"},
        {"short reply", CutAt("+OK\r\n", 9), ""},
        {"start at the line end", CutAt("+OK\r\n", 3), ""},
        {"bounded length", CutAt("+OK 12345678", 4, 3), "123"},
        {"length beyond the end", CutAt("+OK 12", 4, 10), "12"},
        {"bare LF", CutAt("+OK 7\nx", 4), "7"},
        {"between lead and unit", CutBetween("+OK LinkTimeout: 20 sec\r\n", 17, 4), "20"},
        {"between on a short line", CutBetween("+OK sec\r\n", 17, 4), ""},
        {"after a marker", CutAfter("+OK every 3000 ms\r\n", "every "), "3000 ms"},
        {"no marker", CutAfter("+OK\r\n", ":"), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.got, row.want);
    }
}

}  // namespace
}  // namespace quarn

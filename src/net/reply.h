#pragma once
// The vocabulary every page and dialog uses on the device's replies: the three tests of
// success, the line walk of list replies, "|"-separated fields, and cuts by position that
// never read past the end and stop at a line end.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// The reply without its last two characters (its line end); "" when shorter.
std::string TrimmedReply(std::string_view reply);

// How a step decides that the device accepted a command.
enum class ReplyTest {
    ContainsOk,           // "+OK" anywhere in the reply
    TrimmedIsOk,          // the trimmed reply is exactly "+OK"
    TrimmedStartsWithOk,  // the trimmed reply begins with "+OK"
    NotRefused,           // any reply that does not begin with "-ERR" (lists read on)
    AnyAnswer             // any reply at all: only silence fails
};

bool ContainsOk(std::string_view reply);
bool TrimmedIsOk(std::string_view reply);
bool TrimmedStartsWithOk(std::string_view reply);
bool Passes(ReplyTest test, std::string_view reply);

// How the walk over a list reply ended.
enum class LineWalkEnd {
    Complete,     // a line the visitor stopped at, or the reply's end after a "\r\n"
    CutLastLine,  // text after the last "\r\n" without a line end of its own (not visited)
    NoLineEnd     // no "\r\n" anywhere: nothing was visited
};

// Visits every line ended by "\r\n", without its line end, until the visitor returns
// false. Lists are read this way: each line is a row, a closing "+OK" line ends them.
LineWalkEnd WalkLines(std::string_view reply, const std::function<bool(std::string_view line)>& visit);

// The most rows a list or tree filled from one reply holds; a device that sends more
// would otherwise make the window take memory without bound.
inline constexpr std::size_t kMostListRows = 10000;

// The lines of a list reply before its closing "+OK" line (at most mostLines of them:
// the others are counted in dropped), and how the walk ended.
struct ListLines {
    std::vector<std::string> lines;
    LineWalkEnd end = LineWalkEnd::Complete;
    std::size_t dropped = 0;
};
ListLines SplitListLines(std::string_view reply, std::size_t mostLines = kMostListRows);

// Visits the lines of a report reply as the periodic inquiry and the repeater topology
// are read: a line runs up to the first CR or LF, the next one starts two characters
// after its end. The walk stops at an empty line, at the first line holding "+OK", after
// a line without a line end, or when the visitor returns false.
void WalkReportLines(std::string_view reply, const std::function<bool(std::string_view line)>& visit);

// The first count fields of a line split at separator; the last field keeps the rest of
// the line (separators included) and missing fields are empty.
std::vector<std::string> SplitFields(std::string_view line, std::size_t count, std::string_view separator = "|");

// The same split where a field without a separator after it is empty and the rest of the
// line stays whole for the last field (the local radios list is cut this way).
std::vector<std::string> SplitFieldsRestToLast(std::string_view line, std::size_t count, std::string_view separator = "|");

// Whether a byte ends a line inside a reply.
constexpr bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The characters of text from start, at most length of them, stopping before the first
// CR or LF; "" when start lies beyond the end.
std::string CutAt(std::string_view text, std::size_t start, std::size_t length = std::string_view::npos);

// The text of the first line (up to CR or LF) without its first lead and last tail
// characters; "" when the line is not longer than both together.
std::string CutBetween(std::string_view text, std::size_t lead, std::size_t tail);

// The text after the first occurrence of marker up to CR or LF; "" without the marker.
std::string CutAfter(std::string_view text, std::string_view marker);

}  // namespace quarn

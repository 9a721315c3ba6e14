/*
 * Parses the device's text replies. It holds the success tests that Passes chooses from, two walks
 * that hand each line to a visitor, field splits at a separator, and cuts of the first line by
 * position or after a marker. Every function reads the reply through a string_view and stays
 * within its size.
 */
#include "net/reply.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr std::string_view kOk = "+OK";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view FirstLine(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    return text.substr(0, end);
}

}  // namespace

std::string TrimmedReply(std::string_view reply)
{
    // Drops the last two characters whatever they are: "+OK\r\n" gives "+OK", and a one-character
    // reply gives "".
    return std::string(reply.substr(0, reply.size() >= 2 ? reply.size() - 2 : 0));
}

bool ContainsOk(std::string_view reply) { return reply.find(kOk) != std::string_view::npos; }

bool TrimmedIsOk(std::string_view reply) { return TrimmedReply(reply) == kOk; }

bool TrimmedStartsWithOk(std::string_view reply) { return TrimmedReply(reply).starts_with(kOk); }

bool Passes(ReplyTest test, std::string_view reply)
{
    switch (test) {
    case ReplyTest::ContainsOk: return ContainsOk(reply);
    case ReplyTest::TrimmedIsOk: return TrimmedIsOk(reply);
    case ReplyTest::TrimmedStartsWithOk: return TrimmedStartsWithOk(reply);
    case ReplyTest::NotRefused: return !reply.starts_with("-ERR");
    case ReplyTest::AnyAnswer: return !reply.empty();
    }
    return false;
}

LineWalkEnd WalkLines(std::string_view reply, const std::function<bool(std::string_view line)>& visit)
{
    // Example: "a\r\nb\r\n+OK\r\n" visits "a", "b" and "+OK" and returns Complete, unless the
    // visitor stops earlier; "a\r\nb" visits only "a" and returns CutLastLine. An empty line
    // between two "\r\n" is visited as "".
    std::size_t end = reply.find(kLineEnd);
    if (end == std::string_view::npos) return LineWalkEnd::NoLineEnd;
    std::size_t start = 0;
    for (;;) {
        if (!visit(reply.substr(start, end - start))) return LineWalkEnd::Complete;
        start = end + kLineEnd.size();
        if (start >= reply.size()) return LineWalkEnd::Complete;
        end = reply.find(kLineEnd, start);
        if (end == std::string_view::npos) return LineWalkEnd::CutLastLine;
    }
}

ListLines SplitListLines(std::string_view reply, std::size_t mostLines)
{
    ListLines list;
    list.end = WalkLines(reply, [&list, mostLines](std::string_view line) {
        // The closing line is not stored; a reply that ends in "\r\n" without any "+OK" line also
        // ends Complete.
        if (line == kOk) return false;
        // Rows past mostLines are still walked, so dropped counts every one of them; with
        // mostLines 0 all rows are dropped.
        if (list.lines.size() < mostLines) {
            list.lines.emplace_back(line);
        } else {
            ++list.dropped;
        }
        return true;
    });
    return list;
}

void WalkReportLines(std::string_view reply, const std::function<bool(std::string_view line)>& visit)
{
    std::size_t start = 0;
    while (start < reply.size()) {
        std::size_t end = start;
        while (end < reply.size() && !IsLineEnd(reply[end])) ++end;
        const std::string_view line = reply.substr(start, end - start);
        if (line.empty() || line.find(kOk) != std::string_view::npos) return;
        if (!visit(line) || end == reply.size()) return;
        // Skips two characters past the CR or LF found, whatever they are; a start past the end
        // ends the loop.
        start = end + kLineEnd.size();
    }
}

std::vector<std::string> SplitFields(std::string_view line, std::size_t count, std::string_view separator)
{
    std::vector<std::string> fields(count);
    if (count == 0) return fields;
    std::size_t start = 0;
    // Example with count 3: "a|b|c|d" gives "a", "b", "c|d"; "a" gives "a", "", "" through the
    // early return.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            fields[i] = line.substr(start);
            return fields;
        }
        fields[i] = line.substr(start, at - start);
        start = at + separator.size();
    }
    fields[count - 1] = line.substr(std::min(start, line.size()));
    return fields;
}

std::vector<std::string> SplitFieldsRestToLast(std::string_view line, std::size_t count, std::string_view separator)
{
    std::vector<std::string> fields(count);
    if (count == 0) return fields;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t at = line.find(separator);
        // Without a separator the field stays empty and the line stays whole: "a|b" with count 3
        // gives "a", "", "b".
        if (at == std::string_view::npos) continue;
        fields[i] = line.substr(0, at);
        line.remove_prefix(at + separator.size());
    }
    fields[count - 1] = line;
    return fields;
}

std::string CutAt(std::string_view text, std::size_t start, std::size_t length)
{
    if (start >= text.size()) return {};
    return std::string(FirstLine(text.substr(start)).substr(0, length));
}

std::string CutBetween(std::string_view text, std::size_t lead, std::size_t tail)
{
    const std::string_view line = FirstLine(text);
    // Example: "abcdef" with lead 2 and tail 1 gives "cde"; lead 3 and tail 3 gives "".
    if (line.size() <= lead + tail) return {};
    return std::string(line.substr(lead, line.size() - lead - tail));
}

std::string CutAfter(std::string_view text, std::string_view marker)
{
    const std::size_t at = text.find(marker);
    if (at == std::string_view::npos) return {};
    return CutAt(text, at + marker.size());
}

}  // namespace quarn

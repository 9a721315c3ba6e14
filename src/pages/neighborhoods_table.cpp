/*
 * Parses the replies of the "pinq" and "ngbrh" commands into plain structs, and builds the "pinq
 * on" command line from the page's fields. ReadPeriodicInquiry takes the first line the reply
 * yields through CutAt and splits it with TakeWord. ReadNeighbours hands each report line from
 * WalkReportLines to a lambda that cuts it at fixed columns.
 */
#include "pages/neighborhoods_table.h"

#include "net/reply.h"

namespace quarn {

namespace {

// The blank search starts at index 4, so that in "+OK On 10 5 0x9E8B33" the blank after "+OK"
// (index 3) is passed over and the one after "On" (index 6) is found; the interval then starts at
// index 7.
constexpr std::size_t kFirstValueSearch = 4;
constexpr std::size_t kAddressLength = 17;
constexpr std::size_t kClassStart = 18;
constexpr std::size_t kClassLength = 8;
constexpr std::size_t kNameStart = 27;

// The word at the front of rest, up to the next blank or the end; rest keeps what follows
// that blank ("" when there is none).
std::string TakeWord(std::string_view& rest)
{
    const std::size_t blank = rest.find(' ');
    const std::string word(rest.substr(0, blank));
    // With no blank left, rest becomes empty, so every later TakeWord call returns "".
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    return word;
}

std::string WithoutLineEnds(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (!IsLineEnd(c)) out += c;
    }
    return out;
}

}  // namespace

PeriodicInquiry ReadPeriodicInquiry(std::string_view reply)
{
    PeriodicInquiry inquiry;
    // The whole reply is searched, not only its first line, and the match is case-sensitive.
    inquiry.on = reply.find("On") != std::string_view::npos;
    const std::string line = CutAt(reply, 0);
    const std::size_t blank = line.find(' ', kFirstValueSearch);
    std::string_view rest = blank == std::string::npos ? std::string_view{} : std::string_view(line).substr(blank + 1);
    inquiry.interval = TakeWord(rest);
    inquiry.length = TakeWord(rest);
    // What is left after two words is compared whole: only exactly the general code gives 0; any
    // trailing text, or nothing at all, gives 1.
    inquiry.accessCode = rest == kGeneralAccessCode ? 0 : 1;
    return inquiry;
}

std::string PinqOnCommand(std::string_view interval, std::string_view length, int accessCode)
{
    // Only 1 selects the limited code; every other value, 0 included, sends the general one.
    return "pinq on " + WithoutLineEnds(interval) + " " + WithoutLineEnds(length) + " " +
           (accessCode == 1 ? kLimitedAccessCode : kGeneralAccessCode) + "\r\n";
}

Neighbours ReadNeighbours(std::string_view reply)
{
    Neighbours found;
    WalkReportLines(reply, [&found](std::string_view line) {
        // Returning true keeps the walk going past the limit, so dropped counts every line beyond
        // kMostListRows rather than stopping at the first.
        if (found.rows.size() >= kMostListRows) {
            ++found.dropped;
            return true;
        }
        found.rows.push_back({CutAt(line, 0, kAddressLength), CutAt(line, kClassStart, kClassLength), CutAt(line, kNameStart)});
        return true;
    });
    return found;
}

}  // namespace quarn

/*
 * Parses "List" and "Ver" replies into the rows, images and firmware number the Connections page
 * shows. SignalImageFor and FirmwareNumberOfVer both read their numbers through DecimalValue, and
 * FindConnection matches rows by idx and address.
 */
#include "pages/connections_table.h"

#include <cctype>
#include <climits>

namespace quarn {

namespace {

constexpr std::size_t kVerLead = 8;
constexpr std::size_t kConnectionFields = 9;
constexpr int kWeakestSignal = -8;
constexpr int kPoorestQuality = 200;
constexpr int kGoodQuality = 215;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int DecimalValue(std::string_view text)
{
    // Example: "  -12x" skips two blanks, takes the sign, reads 12 and stops at x, giving -12;
    // "abc" gives 0.
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - '0');
        // Capping at INT_MAX + 1 keeps the long long from overflowing and still lets "-2147483648"
        // negate to exactly INT_MIN, while a longer positive run clamps to INT_MAX.
        if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // held at the edge
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int FirmwareNumberOfVer(std::string_view verReply)
{
    const std::string version = CutAt(verReply, kVerLead);
    if (version.size() < 3) return 0;
    return DecimalValue(std::string{version[0], version[2]});
}

int SignalImageFor(int firmwareNumber, std::string_view quality, std::string_view signal)
{
    if (firmwareNumber < kFirstFirmwareWithSignal) return kNoSignalImage;
    const int q = DecimalValue(quality);
    const int s = DecimalValue(signal);
    // Unreadable texts read as 0, so an empty quality gives red; quality 210 with signal -3 gives
    // yellow, while signal -9 is red whatever the quality.
    if (s < kWeakestSignal || q <= kPoorestQuality) return kSignalRed;
    if (q < kGoodQuality) return kSignalYellow;
    return kSignalGreen;
}

ConnectionsTable ReadConnections(std::string_view listReply, int firmwareNumber)
{
    ConnectionsTable table;
    table.end = WalkLines(listReply, [&table, firmwareNumber](std::string_view line) {
        if (line == "+OK") return false;
        // At the row cap a line is only counted, not split.
        if (table.rows.size() >= kMostListRows) {
            ++table.dropped;
            return true;
        }
        // fields is indexed up to 8, so the split must yield nine entries even for a short line:
        // the first seven fill the columns, 7 is the quality and 8 the signal.
        const std::vector<std::string> fields = SplitFieldsRestToLast(line, kConnectionFields);
        ConnectionRow row;
        for (std::size_t i = 0; i < row.columns.size(); ++i) row.columns[i] = fields[i];
        row.image = SignalImageFor(firmwareNumber, fields[7], fields[8]);
        table.rows.push_back(std::move(row));
        return true;
    });
    return table;
}

int FindConnection(const std::vector<ConnectionRow>& rows, std::string_view index, std::string_view address)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Index() == index && rows[i].Address() == address) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace quarn

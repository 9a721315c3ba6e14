#pragma once
// What the binding table and the server table share: one row split from a list line,
// the duplicate scans over a column, the Bluetooth address as commands carry it, and the
// checks every argument of a command passes before it is sent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// One row of a table as the list shows it: the device's index, the Bluetooth address or
// name, and the value bound to it (a port, or a server "a.b.c.d:port").
struct TableRow {
    std::string index;
    std::string name;
    std::string value;
    bool operator==(const TableRow&) const = default;
};

// Splits "index||name|value" or "index|name||value"; nothing when the line lacks one of
// its two separators.
std::optional<TableRow> SplitTableLine(std::string_view line);

// Which column of a table a scan looks at.
enum class TableColumn { Index, Name, Value };
const std::string& ColumnOf(const TableRow& row, TableColumn column);

// Whether some row holds text in column (an exact, case-sensitive comparison).
bool AnyRowHolds(const std::vector<TableRow>& rows, TableColumn column, std::string_view text);

// The scan of a modification: the first row holding text in column counts as a
// duplicate unless the row being modified holds the same text (the text is unchanged).
bool HeldByAnotherRow(const std::vector<TableRow>& rows, TableColumn column, std::string_view text,
                      std::string_view selectedText);

// The twelve characters entered in an address edit as commands carry them: six pairs
// joined by ":", whatever separator the edit shows.
std::string JoinedAddress(std::string_view entered);

// A text of blanks only is as good as empty.
bool IsBlankText(std::string_view text);

// A byte below 0x20 or 0x7F would end or break the command line it is sent in.
bool HoldsControlByte(std::string_view text);

}  // namespace quarn

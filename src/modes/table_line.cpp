/*
 * Splits list lines into rows of index, name and value, scans one column across rows for
 * duplicates, and formats or screens the text a command argument carries. SplitTableLine picks the
 * layout by whether the first bar is doubled. Both scans reach a column through ColumnOf. The
 * remaining helpers are checks on a single string.
 */
#include "modes/table_line.h"

#include <algorithm>

namespace quarn {

std::optional<TableRow> SplitTableLine(std::string_view line)
{
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    TableRow row;
    row.index = std::string(line.substr(0, bar));
    // The first bar is doubled, so the name ends at the next single bar. For example, "3||AA|80"
    // gives index "3" and rest "AA|80", hence name "AA" and value "80". A rest with no bar gives
    // no row.
    if (bar + 1 < line.size() && line[bar + 1] == '|') {
        // index || name | value
        const std::string_view rest = line.substr(bar + 2);
        const std::size_t single = rest.find('|');
        if (single == std::string_view::npos) return std::nullopt;
        row.name = std::string(rest.substr(0, single));
        row.value = std::string(rest.substr(single + 1));
        return row;
    }
    // index | name || value
    const std::string_view rest = line.substr(bar + 1);
    // For example, "3|AA||80" gives rest "AA||80", hence name "AA" and value "80". A line with
    // only single bars gives no row.
    const std::size_t dual = rest.find("||");
    if (dual == std::string_view::npos) return std::nullopt;
    row.name = std::string(rest.substr(0, dual));
    row.value = std::string(rest.substr(dual + 2));
    return row;
}

const std::string& ColumnOf(const TableRow& row, TableColumn column)
{
    switch (column) {
    case TableColumn::Index: return row.index;
    case TableColumn::Name: return row.name;
    // Value falls through to the return below, so any value outside the three enumerators also
    // yields the value column.
    case TableColumn::Value: break;
    }
    return row.value;
}

bool AnyRowHolds(const std::vector<TableRow>& rows, TableColumn column, std::string_view text)
{
    return std::any_of(rows.begin(), rows.end(), [&](const TableRow& row) { return ColumnOf(row, column) == text; });
}

bool HeldByAnotherRow(const std::vector<TableRow>& rows, TableColumn column, std::string_view text, std::string_view selectedText)
{
    // When the selected row's text equals text, nothing is reported, even if some other row also
    // holds the same text.
    return AnyRowHolds(rows, column, text) && selectedText != text;
}

std::string JoinedAddress(std::string_view entered)
{
    std::string address;
    for (std::size_t i = 0; i < entered.size(); ++i) {
        // A colon goes before every even position after the first, so "0123456789AB" becomes
        // "01:23:45:67:89:AB". An odd length leaves a single character at the end.
        if (i > 0 && i % 2 == 0) address += ':';
        address += entered[i];
    }
    return address;
}

bool IsBlankText(std::string_view text)
{
    // Empty text also counts as blank, because all_of holds on an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

bool HoldsControlByte(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace quarn

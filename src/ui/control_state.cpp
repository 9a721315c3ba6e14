/*
 * ControlState holds the runtime state of one control built from a template row: its flags from
 * the style bits and, for list views, the columns and the rows of cells. Indexes out of range are
 * absorbed: inserts append, setters return false, and getters return an empty string or -1. The
 * free functions find a radio button's group and a spin control's buddy in a dialog template by
 * position.
 */
#include "ui/control_state.h"

#include <algorithm>

namespace quarn::ui {

void ControlState::FromTemplate(const ControlTemplate& row)
{
    // Only the address is kept, so the template row must outlive this state.
    source = &row;
    enabled = (row.style & kDisabled) == 0;
    visible = (row.style & kHidden) == 0;
    readOnly = (row.style & kReadOnly) != 0;
    limit = row.maxLength;
}

int ControlState::InsertColumn(int column, std::string_view title, int width, Align align)
{
    const int count = static_cast<int>(columns.size());
    // A column index out of range appends the column; the index actually used is returned.
    if (column < 0 || column > count) column = count;
    columns.insert(columns.begin() + column, ListColumn{std::string(title), width, align});
    return column;
}

int ControlState::InsertRow(int row, std::string_view text, int image)
{
    if (row < 0 || row > RowCount()) row = RowCount();
    ListRow item;
    // A row has at least one cell even when there are no columns, so column 0 always exists;
    // otherwise it gets one cell per column.
    item.cells.assign(std::max<std::size_t>(columns.size(), 1), std::string());
    item.cells[0] = text;
    item.image = image;
    rows.insert(rows.begin() + row, std::move(item));
    return row;
}

bool ControlState::SetCell(int row, int column, std::string_view text)
{
    if (!HasRow(row)) return false;
    // Column 0 is accepted even with no columns; any other must be an existing column, so with
    // three columns index 2 is set and index 3 returns false.
    if (column < 0 || (column > 0 && column >= static_cast<int>(columns.size()))) return false;
    std::vector<std::string>& cells = rows[static_cast<std::size_t>(row)].cells;
    // A row inserted before later columns were added has fewer cells, so it grows here.
    if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text;
    return true;
}

bool ControlState::SetRowImage(int row, int image)
{
    if (!HasRow(row)) return false;
    rows[static_cast<std::size_t>(row)].image = image;
    return true;
}

bool ControlState::EraseRow(int row)
{
    if (!HasRow(row)) return false;
    rows.erase(rows.begin() + row);
    return true;
}

std::string ControlState::Cell(int row, int column) const
{
    if (!HasRow(row) || column < 0) return {};
    const std::vector<std::string>& cells = rows[static_cast<std::size_t>(row)].cells;
    // A cell the row never stored reads as an empty string.
    return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : std::string();
}

int ControlState::RowImage(int row) const { return HasRow(row) ? rows[static_cast<std::size_t>(row)].image : -1; }

void ControlState::SetRange(int lowestPosition, int highestPosition)
{
    lowest = lowestPosition;
    highest = highestPosition;
}

int ControlState::ClampToRange(int position) const
{
    // min and max make a reversed range work: after SetRange(100, 0), 150 clamps to 100 and -5
    // clamps to 0.
    return std::clamp(position, std::min(lowest, highest), std::max(lowest, highest));
}

std::size_t RadioGroupStart(const DialogTemplate& dialogTemplate, std::size_t index)
{
    std::size_t start = index;
    while (start > 0 && (dialogTemplate.controls[start].style & kGroupStart) == 0) --start;
    return start;
}

std::vector<std::size_t> RadioGroupMembers(const DialogTemplate& dialogTemplate, std::size_t index)
{
    const std::vector<ControlTemplate>& all = dialogTemplate.controls;
    std::vector<std::size_t> members;
    const std::size_t start = RadioGroupStart(dialogTemplate, index);
    for (std::size_t i = start; i < all.size(); ++i) {
        // The group ends at the next kGroupStart; controls in it that are not radio buttons are
        // skipped.
        if (i > start && (all[i].style & kGroupStart) != 0) break;
        if (all[i].kind == ControlKind::Radio) members.push_back(i);
    }
    return members;
}

int AutoBuddyId(const DialogTemplate& dialogTemplate, std::size_t spinIndex)
{
    const ControlTemplate& spin = dialogTemplate.controls[spinIndex];
    // 0 means no buddy: the control is not a spin, lacks kAutoBuddy, or is the first control and
    // has nothing before it.
    if (spin.kind != ControlKind::Spin || (spin.style & kAutoBuddy) == 0 || spinIndex == 0) return 0;
    const int before = dialogTemplate.controls[spinIndex - 1].id;
    // A preceding control with id -1 also gives no buddy.
    return before == -1 ? 0 : before;
}

}  // namespace quarn::ui

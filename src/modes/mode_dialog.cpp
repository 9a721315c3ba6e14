/*
 * Holds the helpers the mode dialogs share: the reconnection check against the generation noted by
 * RememberConnection, building and reading table lists, and the control-byte check of command
 * arguments. Table rows keep their index, name and value in columns 0, 1 and 2, the order
 * AppendRow writes and ListRows reads.
 */
#include "modes/mode_dialog.h"

#include <algorithm>

namespace quarn {

bool CModeDlg::ConnectionChanged()
{
    if (m_session.ConnectionGeneration() == m_nConnection) return false;
    // Only a live dialog that has not ended is ended, so the check can run again or after closing
    // without a second EndDialog; it returns true either way.
    if (HasView() && !Ended()) EndDialog(ui::kIdCancel);
    return true;
}

void CModeDlg::SetUpList(int listId, const std::vector<ListColumn>& columns)
{
    ui::View& view = GetView();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        view.ListInsertColumn(listId, static_cast<int>(i), columns[i].title, columns[i].width, ui::Align::Left);
    }
    view.ListSetFullRowSelect(listId, true, true);
}

std::vector<TableRow> CModeDlg::ListRows(int listId) const
{
    const ui::View& view = GetView();
    std::vector<TableRow> rows;
    for (int row = 0; row < view.ListCount(listId); ++row) {
        rows.push_back({view.ListItemText(listId, row, 0), view.ListItemText(listId, row, 1), view.ListItemText(listId, row, 2)});
    }
    return rows;
}

void CModeDlg::AppendRow(int listId, const TableRow& row)
{
    ui::View& view = GetView();
    const int at = view.ListInsertItem(listId, view.ListCount(listId), row.index);
    view.ListSetItemText(listId, at, 1, row.name);
    view.ListSetItemText(listId, at, 2, row.value);
}

bool ArgumentsFit(ui::Dialog& dialog, std::initializer_list<std::string_view> arguments, int failureText)
{
    // An empty argument list passes.
    if (std::none_of(arguments.begin(), arguments.end(), HoldsControlByte)) return true;
    dialog.MessageBox(failureText);
    return false;
}

}  // namespace quarn

#pragma once
// The base of the mode dialogs that read a table from the device when they open: they
// remember the connection they read it over, so that nothing they hold is written to
// another device after a reconnection, and they read and write their table's rows.

#include "modes/table_line.h"
#include "session/device_dialog.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// A list column's title and width in pixels.
struct ListColumn {
    const char* title;
    int width;
};

// Shows failureText when an argument holds a byte that would break the command line;
// true when they are all fit to send.
bool ArgumentsFit(ui::Dialog& dialog, std::initializer_list<std::string_view> arguments, int failureText);

class CModeDlg : public CDeviceDlg {
public:
    CModeDlg(int templateId, ui::Platform& platform, DeviceSession& session) : CDeviceDlg(templateId, platform, session) {}

    // True when the connection was replaced since the dialog opened; the dialog then ends
    // with Cancel and its handlers send nothing.
    bool ConnectionChanged();

    DeviceSession& Session() { return m_session; }

protected:
    // Notes the connection the dialog reads its values over; called when it opens.
    void RememberConnection() { m_nConnection = m_session.ConnectionGeneration(); }

    // Builds the columns of a table list (left aligned) with grid lines and full-row
    // selection.
    void SetUpList(int listId, const std::vector<ListColumn>& columns);
    std::vector<TableRow> ListRows(int listId) const;
    void AppendRow(int listId, const TableRow& row);

private:
    unsigned m_nConnection = 0;
};

}  // namespace quarn

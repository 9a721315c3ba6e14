/*
 * Shows the device's connections in a list and drops the selected one. Each load clears the list
 * and m_rows, sends "List", and on a usable reply ShowRows parses and inserts the rows, so m_rows
 * stays index-aligned with the list. The selection is kept as a row number plus that row's idx and
 * address, which SelectAgain uses to find the same connection after each refresh.
 */
#include "pages/connections_page.h"

#include "session/messages.h"
#include "ui/images.h"

#include <array>

namespace quarn {

namespace {

struct Column {
    const char* title;
    int width;
};
// Column 0 holds the signal image; the others the first seven fields of a row.
constexpr std::array<Column, 8> kColumns = {{
    {"", 20},
    {"idx", 30},
    {"dev", 35},
    {" Port", 45},
    {"          Addr", 115},
    {"         Name", 110},
    {"  Tx", 50},
    {"    Rx", 50},
}};

constexpr double kListFontPoints = 9.5;
constexpr int kListTimeout = 10;
constexpr int kVerTimeout = 1;
constexpr int kDiscTimeout = 3;

// Message texts.
constexpr int kListTimeoutText = 222;
constexpr int kListFailedText = 223;
constexpr int kListImperfectText = 224;
constexpr int kDiscTimeoutText = 225;
constexpr int kDiscFailedText = 226;

}  // namespace

// Clicking a row enables Disconnect, which OnInitDialog disables; the selection itself is recorded
// through OnItemChanged.
CConnectionsPage::CConnectionsPage(ui::Platform& platform, DeviceSession& session) : CTimedPage(kTemplate, platform, session)
{
    BindClick(kRefreshButton, [this] { OnRefresh(); });
    BindClick(kDisconnectButton, [this] { OnDisconnect(); });
    Bind(kConnectionList, ui::Notification::ListItemChanged, [this](const ui::NotifyInfo& info) { OnItemChanged(info.item); });
    Bind(kConnectionList, ui::Notification::ListClick,
         [this](const ui::NotifyInfo&) { GetView().Enable(kDisconnectButton, true); });
}

bool CConnectionsPage::OnInitDialog()
{
    CTimedPage::OnInitDialog();
    ui::View& view = GetView();
    view.ListSetFont(kConnectionList, "SYSTEM_FIXED_FONT", kListFontPoints);
    view.ListSetImages(kConnectionList,
                       {ui::images::kSignalGreen, ui::images::kSignalYellow, ui::images::kSignalRed, ui::images::kSignalNone});
    // Column i of kColumns becomes list column i, so column 0 carries the image and a row's
    // columns[k] goes to list column k + 1.
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        view.ListInsertColumn(kConnectionList, static_cast<int>(i), kColumns[i].title, kColumns[i].width, ui::Align::Left);
    }
    view.ListSetFullRowSelect(kConnectionList, true, true);
    view.Enable(kDisconnectButton, false);
    return true;
}

void CConnectionsPage::LoadFromDevice()
{
    // Marks the page busy so a tick during the message boxes below is skipped; when a tick or
    // Disconnect calls this, the runs nest.
    const HandlerRun run(*this);
    GetView().ListDeleteAll(kConnectionList);
    m_rows.clear();
    const std::string reply = m_session.SendCommand("List\r\n", kListTimeout);
    // An empty reply stops the refresh timer before the message box, so no later tick repeats the
    // command, and then posts a close to the main window.
    if (reply.empty()) {
        // m_rows is empty here, so SelectAgain drops the selection and Disconnect cannot act on a
        // stale row.
        SelectAgain();
        StopRefreshTimer();
        MessageBox(kListTimeoutText);
        m_session.MainWindow().PostMessage(ui::kWmClose);
        return;
    }
    if (reply.starts_with("-ERR")) {
        SelectAgain();
        MessageBox(kListFailedText);
        return;
    }
    if (!ShowRows(reply)) MessageBox(kListImperfectText);
}

bool CConnectionsPage::ShowRows(const std::string& listReply)
{
    // A silent "Ver" gives firmware number 0: the rows are shown without images.
    const int firmware = FirmwareNumberOfVer(m_session.SendCommand("Ver\r\n", kVerTimeout));
    ConnectionsTable table = ReadConnections(listReply, firmware);
    ui::View& view = GetView();
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const ConnectionRow& row = table.rows[i];
        const int at = view.ListInsertItem(kConnectionList, static_cast<int>(i), " ", row.image);
        for (std::size_t column = 0; column < row.columns.size(); ++column) {
            view.ListSetItemText(kConnectionList, at, static_cast<int>(column) + 1, row.columns[column]);
        }
    }
    // Only rows is moved, so table.end and table.dropped stay readable below.
    m_rows = std::move(table.rows);
    ReportDroppedRows(table.dropped);
    SelectAgain();
    return table.end == LineWalkEnd::Complete;
}

void CConnectionsPage::SelectAgain()
{
    // A remembered selection is looked up by idx and address, not by position: if connection idx
    // "3" was row 2 and now is row 0, row 0 is selected; if it is no longer listed, the result is
    // -1.
    m_nSelectedRow = m_nSelectedRow < 0 ? -1 : FindConnection(m_rows, m_strSelectedIndex, m_strSelectedAddress);
    if (m_nSelectedRow >= 0) {
        GetView().ListSelect(kConnectionList, m_nSelectedRow);
        return;
    }
    m_strSelectedIndex.clear();
    m_strSelectedAddress.clear();
}

void CConnectionsPage::OnItemChanged(int row)
{
    UpdateData(true);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        m_nSelectedRow = -1;
        return;
    }
    m_nSelectedRow = row;
    m_strSelectedIndex = m_rows[static_cast<std::size_t>(row)].Index();
    m_strSelectedAddress = m_rows[static_cast<std::size_t>(row)].Address();
}

void CConnectionsPage::OnRefresh() { LoadFromDevice(); }

void CConnectionsPage::OnDisconnect()
{
    const HandlerRun run(*this);
    if (m_nSelectedRow < 0) return;
    // Column 1 of the list holds columns[0] of the row, its idx.
    const std::string index = GetView().ListItemText(kConnectionList, m_nSelectedRow, 1);
    // On a failed step the list is left as it is; on success it is read again from the device.
    if (!Step({"disc " + index + "\r\n", kDiscTimeout, ReplyTest::TrimmedIsOk, kDiscTimeoutText, kDiscFailedText})) return;
    LoadFromDevice();
}

}  // namespace quarn

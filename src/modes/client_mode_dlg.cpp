/*
 * Runs the Client mode dialog: on opening it reads the server table, the host address and port,
 * the interval and the reconnect state from the device, and keeps a copy of each value as read,
 * which Refresh restores without asking the device again. Apply writes host, interval and
 * reconnect state with one command each. Add, Delete and Modify change the list and, through their
 * commands or the Add and Modify dialogs, the device. Apply, Add, Delete and Modify each first
 * check ConnectionChanged and do nothing when it holds.
 */
#include "modes/client_mode_dlg.h"

#include "modes/add_server_dlg.h"
#include "modes/modify_server_dlg.h"

namespace quarn {
namespace {

const std::vector<ListColumn> kServerColumns = {
    {"  Index", 0},
    {"       BDADDR/Name", 170},
    {"                IP:Port ", 183},
};

}  // namespace

CClientModeDlg::CClientModeDlg(ui::Platform& platform, DeviceSession& session) : CModeDlg(kTemplate, platform, session)
{
    BindClick(kApplyButton, [this] { OnApply(); });
    BindClick(kRefreshButton, [this] { OnRefresh(); });
    BindClick(kCancelButton, [this] { OnCancel(); });
    BindClick(kAddButton, [this] { OnAdd(); });
    BindClick(kDeleteButton, [this] { OnDelete(); });
    BindClick(kModifyButton, [this] { OnModify(); });
    // Takes the dialog's values in and remembers the row the notification names; OnDelete and
    // OnModify read the selection afresh instead.
    Bind(kServerList, ui::Notification::ListItemChanged, [this](const ui::NotifyInfo& info) {
        UpdateData(true);
        m_nSelectedRow = info.item;
    });
}

void CClientModeDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kHostPortEdit, m_strHostPort, kPortMaxLength);
    dx.Check(kReconnectCheck, m_bReconnect);
    dx.Text(kIntervalEdit, m_strInterval);
}

bool CClientModeDlg::OnInitDialog()
{
    CModeDlg::OnInitDialog();
    RememberConnection();
    SetUpList(kServerList, kServerColumns);
    ReadServers();
    // The reconnect state is asked for only when the interval reply came.
    if (ReadInterval()) ReadReconnect();
    UpdateData(false);
    return true;
}

// A time-out or a refusal is reported and the opening goes on.
void CClientModeDlg::ReadServers()
{
    const std::optional<std::string> reply = Step({"Serv\r\n", 1, ReplyTest::NotRefused, 173, 174});
    // Pushed before the reply is checked, so the dialog shows its values even when the step fails.
    UpdateData(false);
    if (!reply) return;
    const ServRead read = ReadServList(*reply);
    for (const TableRow& row : read.table.rows) AppendRow(kServerList, row);
    if (read.host) {
        GetView().IpSetAddress(kHostAddress, read.host->octets);
        // Kept apart from what the user edits so that OnRefresh can put it back.
        m_hostAddressAsRead = read.host->octets;
        m_strHostPort = read.host->port;
        m_strHostPortAsRead = read.host->port;
    }
    ReportDroppedRows(read.table.dropped);
    if (read.table.imperfect) MessageBox(175);
}

bool CClientModeDlg::ReadInterval()
{
    const std::optional<std::string> reply = Step({"Rept\r\n", 0, ReplyTest::TrimmedStartsWithOk, 160, 160});
    if (!reply) return false;
    m_strIntervalAsRead = IntervalValue(*reply);
    m_strInterval = m_strIntervalAsRead;
    return true;
}

bool CClientModeDlg::ReadReconnect()
{
    const std::optional<std::string> reply = Step({"Psist\r\n", 0, ReplyTest::TrimmedStartsWithOk, 161, 162});
    if (!reply) return false;
    m_strReconnectAsRead = ReconnectValue(*reply);
    // Any value other than "on" leaves the box unchecked.
    m_bReconnect = m_strReconnectAsRead == "on" ? 1 : 0;
    return true;
}

bool CClientModeDlg::HostIsFilled(int fields)
{
    // Read from the view because data exchange has not yet run. For example, three fields and a
    // blank port give 163, three fields and a port give 164.
    const std::string port = GetView().GetText(kHostPortEdit);
    const std::string interval = GetView().GetText(kIntervalEdit);
    int message = 0;
    if (fields < 4 && IsBlankText(port)) message = 163;
    else if (fields < 4) message = 164;
    else if (IsBlankText(port)) message = 165;
    else if (IsBlankText(interval)) message = 166;
    if (message == 0) return true;
    MessageBox(message);
    return false;
}

// Host, interval and reconnect state in that order; what was written stays written
// when a later one fails.
void CClientModeDlg::OnApply()
{
    if (ConnectionChanged()) return;
    Octets address{};
    const int fields = GetView().IpGetAddress(kHostAddress, address);
    if (!HostIsFilled(fields) || !UpdateData(true)) return;
    // Both arguments are checked before any command, so an interval that does not fit stops Apply
    // before the host is written.
    if (!ArgumentsFit(*this, {m_strHostPort}, 168) || !ArgumentsFit(*this, {m_strInterval}, 170)) return;
    if (!Step({ServHostCommand(address, m_strHostPort), 10, ReplyTest::TrimmedIsOk, 167, 168})) return;
    // AnyAnswer accepts any reply; the trimmed reply is then compared with ReptAnswer of the value
    // sent, and a mismatch shows 170.
    const std::optional<std::string> interval = Step({ReptCommand(m_strInterval), 0, ReplyTest::AnyAnswer, 169, 0});
    if (!interval) return;
    if (TrimmedReply(*interval) != ReptAnswer(m_strInterval)) {
        MessageBox(170);
        return;
    }
    const bool reconnect = m_bReconnect == 1;
    const std::optional<std::string> state = Step({PsistCommand(reconnect), 0, ReplyTest::AnyAnswer, 171, 0});
    if (!state) return;
    if (TrimmedReply(*state) != PsistAnswer(reconnect)) {
        MessageBox(172);
        return;
    }
    EndDialog(ui::kIdOk);
}

void CClientModeDlg::OnRefresh()
{
    // Restores only the values as read; nothing is sent to the device.
    GetView().IpSetAddress(kHostAddress, m_hostAddressAsRead);
    m_strHostPort = m_strHostPortAsRead;
    m_strInterval = m_strIntervalAsRead;
    m_bReconnect = m_strReconnectAsRead == "on" ? 1 : 0;
    UpdateData(false);
}

void CClientModeDlg::OnAdd()
{
    if (ConnectionChanged()) return;
    CAddServerDlg add(*this);
    if (add.DoModal(this) != ui::kIdOk || ConnectionChanged()) return;
    // The new index is the count before appending: with three rows the new row is numbered 3.
    const int row = GetView().ListCount(kServerList);
    AppendRow(kServerList, {std::to_string(row), add.EnteredNameOrAddress(), ServerColumn(add.m_serverAddress, add.m_strPort)});
}

// Acts on the first row selected now: a remembered index goes stale after a Delete.
void CClientModeDlg::OnDelete()
{
    if (ConnectionChanged()) return;
    const int row = GetView().ListSelected(kServerList);
    if (row < 0) return;
    const std::string name = GetView().ListItemText(kServerList, row, 1);
    if (!ArgumentsFit(*this, {name}, 177)) return;
    // The row leaves the list before the command is sent, whatever the step's result.
    GetView().ListDeleteItem(kServerList, row);
    Step({DelServCommand(name), 10, ReplyTest::TrimmedIsOk, 176, 177});
}

void CClientModeDlg::OnModify()
{
    if (ConnectionChanged()) return;
    const int row = GetView().ListSelected(kServerList);
    if (row < 0) return;
    // The selected row, name, server address and port are stored in members and pushed with
    // UpdateData before the modify dialog is built on this dialog.
    m_nSelectedRow = row;
    m_strSelectedName = GetView().ListItemText(kServerList, row, 1);
    const HostAddress server = ParseServerColumn(GetView().ListItemText(kServerList, row, 2));
    m_selectedAddress = server.octets;
    m_strSelectedPort = server.port;
    UpdateData(false);
    CModifyServerDlg modify(*this);
    const int result = modify.DoModal(this);
    // When the connection changed while the dialog was open, the list is left as it is.
    if (ConnectionChanged()) return;
    if (result == ui::kIdOk) {
        GetView().ListSetItemText(kServerList, row, 1, modify.m_strNameOrAddress);
        GetView().ListSetItemText(kServerList, row, 2, ServerColumn(modify.m_serverAddress, modify.m_strPort));
    } else if (modify.m_bEntryLost) {
        GetView().ListDeleteItem(kServerList, row);
    }
    UpdateData(false);
}

}  // namespace quarn

/*
 * Runs the Server Mode dialog: opening reads the default port, the keep-socket flag, the
 * keep-alive time-out and the bound devices, in that order. If the first or second read fails, the
 * last two are skipped. Apply writes these settings back, and a failed port write stops the
 * keep-socket and keep-alive writes. Add, Delete and Modify change the device list. Each handler
 * checks ConnectionChanged before it touches the device, and Add and Modify check it again after
 * their modal dialog closes. DoDataExchange moves the port, the flag and the time-out between the
 * controls and the members.
 */
#include "modes/server_mode_dlg.h"

#include "modes/add_device_dlg.h"
#include "modes/bind_table.h"
#include "modes/modify_device_dlg.h"
#include "session/messages.h"

namespace quarn {
namespace {

// The Index column is given width 0; its text still occupies column 0, so name and port stay in
// columns 1 and 2.
const std::vector<ListColumn> kDeviceColumns = {
    {"  Index", 0},
    {"          BDADDR/Name", 195},
    {"       Port ", 107},
};

}  // namespace

CServerModeDlg::CServerModeDlg(ui::Platform& platform, DeviceSession& session) : CModeDlg(kTemplate, platform, session)
{
    BindClick(kApplyButton, [this] { OnApply(); });
    BindClick(kAddButton, [this] { OnAdd(); });
    BindClick(kDeleteButton, [this] { OnDelete(); });
    BindClick(kModifyButton, [this] { OnModify(); });
    Bind(kDeviceList, ui::Notification::ListItemChanged, [this](const ui::NotifyInfo& info) {
        // Pulls the current edits into the members before the selection moves.
        UpdateData(true);
        m_nSelectedRow = info.item;
    });
}

void CServerModeDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kDefaultPortEdit, m_strDefaultPort, kPortMaxLength);
    dx.Check(kKeepSocketCheck, m_bKeepSocket);
    dx.Text(kKeepAliveEdit, m_strKeepAlive);
}

bool CServerModeDlg::OnInitDialog()
{
    CModeDlg::OnInitDialog();
    RememberConnection();
    SetUpList(kDeviceList, kDeviceColumns);
    // ReadKeepSocket returns true when PRSV is not supported, so only a failed port read or a
    // failed keep-socket read skips the keep-alive and binding reads.
    if (ReadDefaultPort() && ReadKeepSocket()) {
        ReadKeepAlive();
        ReadBindings();
    }
    // Runs even when the reads stopped early, so whatever was read is shown.
    UpdateData(false);
    return true;
}

bool CServerModeDlg::ReadDefaultPort()
{
    // Any answer ends this Step; a refusal is then caught below and gets its own message, 212.
    const std::optional<std::string> reply = Step({"Port\r\n", 0, ReplyTest::AnyAnswer, 211, 0});
    if (!reply) return false;
    if (!ContainsOk(TrimmedReply(*reply))) {
        MessageBox(212);
        return false;
    }
    m_strDefaultPort = DefaultPortValue(*reply);
    return true;
}

// A refusal is reported as a time-out, as the device is not expected to refuse it.
bool CServerModeDlg::ReadKeepSocket()
{
    if (!m_session.SupportsCommand("PRSV")) {
        GetView().Enable(kKeepSocketCheck, false);
        return true;
    }
    const std::optional<std::string> reply = Step({"prsv\r\n", 1, ReplyTest::AnyAnswer, 211, 0});
    if (!reply) return false;
    if (!ContainsOk(*reply)) {
        ReportTimeout(211);
        return false;
    }
    // Any accepted reply that lacks "off" sets the flag to 1.
    m_bKeepSocket = reply->find("off") == std::string::npos ? 1 : 0;
    return true;
}

void CServerModeDlg::ReadKeepAlive()
{
    if (!m_session.SupportsCommand("KATO")) {
        GetView().Enable(kKeepAliveEdit, false);
        return;
    }
    const std::optional<std::string> reply = Step(DeviceStep{"kato\r\n", 1, ReplyTest::ContainsOk, 213, 213}.WithoutPosting());
    // A failed kato read shows "600" rather than leaving the field empty.
    m_strKeepAlive = reply ? KeepAliveValue(*reply) : "600";
}

void CServerModeDlg::ReadBindings()
{
    const std::optional<std::string> reply = Step({"Bind\r\n", 1, ReplyTest::NotRefused, 214, 215});
    if (!reply) return;
    const TableRead read = ReadBindList(*reply);
    // Rows the list cannot hold are left out and reported as a count; a line that could not be
    // read shows message 216 after the rows.
    for (const TableRow& row : read.rows) AppendRow(kDeviceList, row);
    ReportDroppedRows(read.dropped);
    if (read.imperfect) MessageBox(216);
}

void CServerModeDlg::OnApply()
{
    // Nothing is written when the connection changed or the controls hold input that fails
    // validation.
    if (ConnectionChanged() || !UpdateData(true)) return;
    if (!WriteDefaultPort()) return;
    // The keep-socket and keep-alive writes do not depend on each other's result.
    WriteKeepSocket();
    WriteKeepAlive();
    UpdateData(false);
}

// An empty port would make "Port \r\n", the query, which the device answers "+OK"
// without setting anything.
bool CServerModeDlg::WriteDefaultPort()
{
    if (IsBlankText(m_strDefaultPort)) {
        MessageBox(105);
        return false;
    }
    if (!ArgumentsFit(*this, {m_strDefaultPort}, 219)) return false;
    const std::optional<std::string> reply = Step({PortCommand(m_strDefaultPort), 1, ReplyTest::AnyAnswer, 219, 0});
    if (!reply) return false;
    if (!ContainsOk(*reply)) {
        ReportTimeout(219);
        return false;
    }
    return true;
}

void CServerModeDlg::WriteKeepSocket()
{
    if (!m_session.SupportsCommand("PRSV")) return;
    // A checked box (1) sends the "on" form of the command; any other value sends "off".
    Step(DeviceStep{PrsvCommand(m_bKeepSocket == 1), 1, ReplyTest::ContainsOk, 220, 220}.WithoutPosting());
}

// An empty time-out would send "kato  10 3", which shifts the device's values.
void CServerModeDlg::WriteKeepAlive()
{
    if (!m_session.SupportsCommand("KATO")) return;
    if (IsBlankText(m_strKeepAlive)) {
        MessageBox(221);
        return;
    }
    if (!ArgumentsFit(*this, {m_strKeepAlive}, 221)) return;
    Step(DeviceStep{KatoCommand(m_strKeepAlive), 1, ReplyTest::ContainsOk, 221, 221}.WithoutPosting());
}

void CServerModeDlg::OnAdd()
{
    if (ConnectionChanged()) return;
    CAddDeviceDlg add(*this);
    if (add.DoModal(this) != ui::kIdOk || ConnectionChanged()) return;
    // The new index is the row count before the append: with rows 0 to 2 shown, the new row gets
    // "3".
    const int row = GetView().ListCount(kDeviceList);
    AppendRow(kDeviceList, {std::to_string(row), add.EnteredNameOrAddress(), add.m_strPort});
}

// Acts on the row selected now: a remembered index goes stale after a Delete.
void CServerModeDlg::OnDelete()
{
    if (ConnectionChanged()) return;
    const int row = GetView().ListSelected(kDeviceList);
    if (row < 0) return;
    // The port is read from column 2 before the row is removed, because it is needed for the
    // release command.
    const std::string port = GetView().ListItemText(kDeviceList, row, 2);
    if (!ArgumentsFit(*this, {port}, 218)) return;
    // The row leaves the list before the release command is sent, whatever the device then
    // replies.
    GetView().ListDeleteItem(kDeviceList, row);
    Step({ReleCommand(port), 10, ReplyTest::TrimmedIsOk, 217, 218});
}

void CServerModeDlg::OnModify()
{
    if (ConnectionChanged()) return;
    const int row = GetView().ListSelected(kDeviceList);
    if (row < 0) return;
    // These fields are set before the dialog is built, because CModifyDeviceDlg receives this
    // dialog and is given the selected row's name and port through them.
    m_nSelectedRow = row;
    m_strSelectedName = GetView().ListItemText(kDeviceList, row, 1);
    m_strSelectedPort = GetView().ListItemText(kDeviceList, row, 2);
    CModifyDeviceDlg modify(*this);
    const int result = modify.DoModal(this);
    if (ConnectionChanged()) return;
    if (result == ui::kIdOk) {
        GetView().ListSetItemText(kDeviceList, row, 1, modify.m_strNameOrAddress);
        GetView().ListSetItemText(kDeviceList, row, 2, modify.m_strPort);
    } else if (modify.m_bEntryLost) {
        GetView().ListDeleteItem(kDeviceList, row);
    }
    UpdateData(false);
}

}  // namespace quarn

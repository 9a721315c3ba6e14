/*
 * Edits one row of the opener's binding table. On OK it releases the row's old port with "Rele",
 * binds the new name or address and port, and binds the old entry again if the new one is refused.
 * The opener's selected name and port give the starting text and are what the release and the
 * put-back send, and the duplicate checks read the opener's rows. The opener's reconnection check
 * runs before anything is sent.
 */
#include "modes/modify_device_dlg.h"

#include "modes/bind_table.h"
#include "modes/server_mode_dlg.h"

namespace quarn {

CModifyDeviceDlg::CModifyDeviceDlg(CServerModeDlg& opener)
    : CDeviceDlg(kTemplate, opener.GetPlatform(), opener.Session()), m_opener(opener)
{
}

bool CModifyDeviceDlg::OnInitDialog()
{
    m_strNameOrAddress = m_opener.m_strSelectedName;
    m_strPort = m_opener.m_strSelectedPort;
    return CDeviceDlg::OnInitDialog();
}

void CModifyDeviceDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kNameOrAddressEdit, m_strNameOrAddress);
    dx.Text(kPortEdit, m_strPort, kPortMaxLength);
}

void CModifyDeviceDlg::OnOK()
{
    if (m_opener.ConnectionChanged()) {
        EndDialog(ui::kIdCancel);
        return;
    }
    const std::string name = GetView().GetText(kNameOrAddressEdit);
    const std::string port = GetView().GetText(kPortEdit);
    // The fields are taken before the old binding goes, so that a refused field never
    // leaves the device without it.
    if (!EntryIsFit(name, port) || !UpdateData(true)) return;
    // If the release fails, the dialog stays open and the bind is not tried.
    if (!Step({ReleCommand(m_opener.m_strSelectedPort), 0, ReplyTest::TrimmedIsOk, 197, 198})) return;
    // AnyAnswer hands a refusal back as a reply, so the old entry can be put back below.
    const std::optional<std::string> reply = Step({BindCommand(m_strNameOrAddress, m_strPort), 10, ReplyTest::AnyAnswer, 197, 0});
    if (!reply) return;
    if (TrimmedIsOk(*reply)) {
        EndDialog(ui::kIdOk);
        return;
    }
    PutBackOldEntry();
}

bool CModifyDeviceDlg::EntryIsFit(const std::string& name, const std::string& port)
{
    const auto refuse = [this](int message) {
        MessageBox(message);
        return false;
    };
    const bool noName = IsBlankText(name);
    const bool noPort = IsBlankText(port);
    // Blank fields are checked first, so a blank name reports 194 even when the port is taken by
    // another row. The duplicate checks also get the row's own old name and port.
    if (noName && noPort) return refuse(193);
    if (noName) return refuse(194);
    if (noPort) return refuse(195);
    const std::vector<TableRow> rows = m_opener.Rows();
    if (HeldByAnotherRow(rows, TableColumn::Name, name, m_opener.m_strSelectedName)) return refuse(196);
    if (HeldByAnotherRow(rows, TableColumn::Value, port, m_opener.m_strSelectedPort)) return refuse(107);
    if (HoldsControlByte(name) || HoldsControlByte(port)) return refuse(198);
    return true;
}

// Once: when it fails too, the row goes from the list as the entry went from the device,
// and the dialog closes.
void CModifyDeviceDlg::PutBackOldEntry()
{
    const std::string oldEntry = BindCommand(m_opener.m_strSelectedName, m_opener.m_strSelectedPort);
    const std::string reply = m_session.SendCommand(oldEntry, 10);
    // The message reports the refused new binding whether or not the put-back succeeds; an empty
    // reply counts as a timeout.
    if (reply.empty()) ReportTimeout(197);
    else MessageBox(198);
    // A successful put-back returns with the dialog still open and the old entry back on the
    // device.
    if (TrimmedIsOk(reply)) return;
    m_bEntryLost = true;
    EndDialog(ui::kIdCancel);
}

}  // namespace quarn

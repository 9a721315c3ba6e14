/*
 * Edits one entry of the opener's server table. On OK it deletes the entry under its old name with
 * "DelServ" and enters the new address, port and name. If the new entry is refused, it enters the
 * old one again, built from the opener's selected name, address and port. The opener's
 * reconnection check runs before anything is sent, and the name check reads the opener's rows.
 */
#include "modes/modify_server_dlg.h"

#include "modes/client_mode_dlg.h"

namespace quarn {

CModifyServerDlg::CModifyServerDlg(CClientModeDlg& opener)
    : CDeviceDlg(kTemplate, opener.GetPlatform(), opener.Session()), m_opener(opener)
{
}

bool CModifyServerDlg::OnInitDialog()
{
    m_strNameOrAddress = m_opener.m_strSelectedName;
    m_strPort = m_opener.m_strSelectedPort;
    m_serverAddress = m_opener.m_selectedAddress;
    CDeviceDlg::OnInitDialog();
    GetView().IpSetAddress(kServerAddress, m_serverAddress);
    return true;
}

void CModifyServerDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kNameOrAddressEdit, m_strNameOrAddress);
    dx.Text(kPortEdit, m_strPort, kPortMaxLength);
}

void CModifyServerDlg::OnOK()
{
    if (m_opener.ConnectionChanged()) {
        EndDialog(ui::kIdCancel);
        return;
    }
    const std::string name = GetView().GetText(kNameOrAddressEdit);
    const std::string port = GetView().GetText(kPortEdit);
    Octets address{};
    const int fields = GetView().IpGetAddress(kServerAddress, address);
    // Every field is taken before the old entry goes, so that a refused field never
    // leaves the device without it.
    if (!EntryIsFit(name, port, fields) || !UpdateData(true)) return;
    // The address reaches m_serverAddress only after the checks and UpdateData have passed, so a
    // refused OK leaves it at the value it had when the dialog opened.
    m_serverAddress = address;
    if (!Step({DelServCommand(m_opener.m_strSelectedName), 0, ReplyTest::TrimmedIsOk, 200, 198})) return;
    const std::optional<std::string> reply =
        Step({ServEntryCommand(m_serverAddress, m_strPort, m_strNameOrAddress), 10, ReplyTest::AnyAnswer, 200, 0});
    if (!reply) return;
    if (TrimmedIsOk(*reply)) {
        EndDialog(ui::kIdOk);
        return;
    }
    PutBackOldEntry();
}

bool CModifyServerDlg::EntryIsFit(const std::string& name, const std::string& port, int fields)
{
    const bool noName = IsBlankText(name);
    const bool noPort = IsBlankText(port);
    int message = 0;
    // Blank text is reported before an incomplete address: a blank name, port "80" and two fields
    // give 194, not 199. Unlike Modify Device, this dialog checks no port for duplicates.
    if (noName && noPort && fields < 4) message = 193;
    else if (noName) message = 194;
    else if (noPort) message = 195;
    else if (fields < 4) message = 199;
    else if (HeldByAnotherRow(m_opener.Rows(), TableColumn::Name, name, m_opener.m_strSelectedName)) message = 196;
    else if (HoldsControlByte(name) || HoldsControlByte(port)) message = 198;
    if (message == 0) return true;
    MessageBox(message);
    return false;
}

// Once: when it fails too, the row goes from the list as the entry went from the device,
// and the dialog closes.
void CModifyServerDlg::PutBackOldEntry()
{
    // The old entry is rebuilt as a table row with an empty index.
    const TableRow old{"", m_opener.m_strSelectedName, ServerColumn(m_opener.m_selectedAddress, m_opener.m_strSelectedPort)};
    const std::string reply = m_session.SendCommand(ServRowCommand(old), 10);
    if (reply.empty()) ReportTimeout(200);
    else MessageBox(198);
    // A successful put-back returns with the dialog open; otherwise m_bEntryLost is set before the
    // Cancel, for the opener to read.
    if (TrimmedIsOk(reply)) return;
    m_bEntryLost = true;
    EndDialog(ui::kIdCancel);
}

}  // namespace quarn

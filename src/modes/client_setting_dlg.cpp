/*
 * Reads the host the device connects to with "Serv" when the dialog opens, then on OK checks the
 * address and port, sends them back, and ends with OK only when the device's trimmed reply is OK.
 * RememberConnection at opening sets what OnOK's ConnectionChanged compares against, so a
 * reconnection in between closes the dialog with Cancel before anything is sent.
 */
#include "modes/client_setting_dlg.h"

#include "modes/server_table.h"

namespace quarn {

CClientSettingDlg::CClientSettingDlg(ui::Platform& platform, DeviceSession& session) : CModeDlg(kTemplate, platform, session) {}

void CClientSettingDlg::DoDataExchange(ui::DataExchange& dx) { dx.Text(kHostPortEdit, m_strHostPort, kPortMaxLength); }

// The template has no list buttons, so an older firmware changes nothing here.
bool CClientSettingDlg::OnInitDialog()
{
    CModeDlg::OnInitDialog();
    RememberConnection();
    const std::optional<std::string> reply = Step({"Serv\r\n", 1, ReplyTest::NotRefused, 173, 178});
    // Without a reply the dialog still opens, with its fields left as they were.
    if (!reply) return true;
    const ServRead read = ReadServHost(*reply);
    if (read.host) {
        GetView().IpSetAddress(kHostAddress, read.host->octets);
        m_strHostPort = read.host->port;
        UpdateData(false);
    }
    if (read.table.imperfect) MessageBox(175);
    return true;
}

void CClientSettingDlg::OnOK()
{
    if (ConnectionChanged()) return;
    Octets address{};
    const int fields = GetView().IpGetAddress(kHostAddress, address);
    const bool noPort = IsBlankText(GetView().GetText(kHostPortEdit));
    // An address counts as entered only with all four fields: three fields and port "80" give 164,
    // three fields and a blank port give 163.
    const int message = fields < 4 && noPort ? 163 : fields < 4 ? 164 : noPort ? 165 : 0;
    if (message != 0) {
        MessageBox(message);
        return;
    }
    if (!UpdateData(true) || !ArgumentsFit(*this, {m_strHostPort}, 168)) return;
    if (Step({ServHostCommand(address, m_strHostPort), 10, ReplyTest::TrimmedIsOk, 167, 168})) EndDialog(ui::kIdOk);
}

}  // namespace quarn

/*
 * Dialog that reads the Vertex mode's port and maximum connections from the device when it opens
 * and writes a changed port back. OnInitDialog sends "Vertex" and keeps the port as read in
 * m_strPortAsRead. OnApply compares the port edit with that value and sends a command only when it
 * differs, closing once the reply equals the expected answer. OnRefresh restores the read port and
 * resets the maximum to "1".
 */
#include "modes/vertex_mode_dlg.h"

#include "modes/server_table.h"

namespace quarn {
namespace {
// What Refresh sets the maximum to, whatever the device reported.
const std::string kRefreshedMaximum = "1";
}  // namespace

CVertexModeDlg::CVertexModeDlg(ui::Platform& platform, DeviceSession& session) : CModeDlg(kTemplate, platform, session)
{
    BindClick(kApplyButton, [this] { OnApply(); });
    BindClick(kRefreshButton, [this] { OnRefresh(); });
    BindClick(kCancelButton, [this] { OnCancel(); });
}

void CVertexModeDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kMaxConnectionsEdit, m_strMaxConnections);
    dx.Text(kPortEdit, m_strPort, kPortMaxLength);
}

bool CVertexModeDlg::OnInitDialog()
{
    CModeDlg::OnInitDialog();
    UpdateData(true);
    RememberConnection();
    const std::optional<std::string> reply = Step({"Vertex\r\n", 10, ReplyTest::TrimmedStartsWithOk, 227, 228});
    UpdateData(false);
    // Without a reply the dialog stays open, and the edits keep their previous contents.
    if (!reply) return true;
    m_strPortAsRead = VertexPortValue(*reply);
    m_strPort = m_strPortAsRead;
    m_strMaxConnections = VertexMaxValue(*reply);
    UpdateData(false);
    return true;
}

void CVertexModeDlg::OnApply()
{
    if (ConnectionChanged()) return;
    m_strPort = GetView().GetText(kPortEdit);
    if (IsBlankText(m_strPort)) {
        MessageBox(229);
        return;
    }
    // An unchanged port closes the dialog without sending anything, even when the maximum edit was
    // changed.
    if (m_strPort == m_strPortAsRead) {
        EndDialog(ui::kIdOk);
        return;
    }
    // UpdateData(true) refreshes both members from the edits before ArgumentsFit checks them
    // together.
    if (!UpdateData(true) || !ArgumentsFit(*this, {m_strPort, m_strMaxConnections}, 231)) return;
    const std::optional<std::string> reply =
        Step({VertexCommand(m_strPort, m_strMaxConnections), 10, ReplyTest::AnyAnswer, 230, 0});
    UpdateData(false);
    if (!reply) return;
    // Any other reply, an error included, keeps the dialog open and shows message 231.
    if (TrimmedReply(*reply) == VertexAnswer(m_strPort, m_strMaxConnections)) EndDialog(ui::kIdOk);
    else MessageBox(231);
}

void CVertexModeDlg::OnRefresh()
{
    m_strPort = m_strPortAsRead;
    m_strMaxConnections = kRefreshedMaximum;
    UpdateData(false);
}

}  // namespace quarn

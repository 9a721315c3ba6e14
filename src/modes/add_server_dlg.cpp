/*
 * Runs the Add Server dialog, which enters a Bluetooth device, by address or name, together with
 * an IP server address and port, through a Serv command. OnOK goes through its checks in order: a
 * changed connection cancels; the IP control and the port must be filled; data exchange must
 * succeed; the name or address must be new; the arguments must fit; only a successful step closes
 * with OK. The address kind is chosen and its edit enabled as soon as the dialog opens.
 */
#include "modes/add_server_dlg.h"

#include "modes/client_mode_dlg.h"
#include "modes/mode_dialog.h"

namespace quarn {
namespace {
constexpr char kAddressMask[] = "&&:&&:&&:&&:&&:&&";
constexpr int kCompleteAddress = 17;
}  // namespace

CAddServerDlg::CAddServerDlg(CClientModeDlg& opener)
    : CDeviceDlg(kTemplate, opener.GetPlatform(), opener.Session()), m_opener(opener)
{
    BindClick(kAddressRadio, [this] { ChooseKind(kAddress); });
    BindClick(kNameRadio, [this] { ChooseKind(kName); });
}

bool CAddServerDlg::OnInitDialog()
{
    ui::View& view = GetView();
    view.MaskedEditSetPlaceholder(kAddressEdit, '_');
    view.MaskedEditSetMask(kAddressEdit, kAddressMask);
    CDeviceDlg::OnInitDialog();
    view.Enable(kNameEdit, false);
    // Unlike Add Device, the address edit starts enabled and m_nKind is set to match it.
    view.Enable(kAddressEdit, true);
    m_nKind = kAddress;
    return true;
}

void CAddServerDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.Radio(kAddressRadio, m_nRadio);
    dx.Text(kNameEdit, m_strName);
    dx.Text(kPortEdit, m_strPort, kPortMaxLength);
}

void CAddServerDlg::ChooseKind(Kind kind)
{
    m_nKind = kind;
    GetView().Enable(kNameEdit, kind == kName);
    GetView().Enable(kAddressEdit, kind == kAddress);
}

void CAddServerDlg::OnOK()
{
    if (m_opener.ConnectionChanged()) {
        EndDialog(ui::kIdCancel);
        return;
    }
    // Read before EntryIsNew, which compares m_strAddress with the table's Name column.
    m_strAddress = JoinedAddress(GetView().MaskedEditEnteredText(kAddressEdit));
    // The IP control is read outside data exchange; ServerIsFilled compares the returned field
    // count with four.
    const int fields = GetView().IpGetAddress(kServerAddress, m_serverAddress);
    if (!ServerIsFilled(fields) || !UpdateData(true) || !EntryIsNew()) return;
    const std::string& entry = EnteredNameOrAddress();
    if (!ArgumentsFit(*this, {entry, m_strPort}, 117)) return;
    if (Step({ServEntryCommand(m_serverAddress, m_strPort, entry), 10, ReplyTest::TrimmedIsOk, 116, 117})) EndDialog(ui::kIdOk);
}

bool CAddServerDlg::ServerIsFilled(int fields)
{
    // Read from the view because ServerIsFilled runs before UpdateData.
    const bool noPort = IsBlankText(GetView().GetText(kPortEdit));
    // For example, three fields and a blank port give 112, three fields and a port give 113, four
    // fields and a blank port give 114, four fields and a port give 0.
    const int message = fields < 4 && noPort ? 112 : fields < 4 ? 113 : noPort ? 114 : 0;
    if (message == 0) return true;
    MessageBox(message);
    return false;
}

// Two devices may share a server address, so only the name or address must be new.
bool CAddServerDlg::EntryIsNew()
{
    const std::vector<TableRow> rows = m_opener.Rows();
    int message = 0;
    if (m_nKind == kName) {
        if (IsBlankText(m_strName)) message = 110;
        else if (AnyRowHolds(rows, TableColumn::Name, m_strName)) message = 111;
    } else {
        // FirstOpenPosition from 0 must equal 17, the mask's full length; the port was already
        // checked for blanks in ServerIsFilled.
        if (GetView().MaskedEditFirstOpenPosition(kAddressEdit, 0) != kCompleteAddress) message = 104;
        else if (AnyRowHolds(rows, TableColumn::Name, m_strAddress)) message = 106;
    }
    if (message == 0) return true;
    MessageBox(message);
    return false;
}

}  // namespace quarn

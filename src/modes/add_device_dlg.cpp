/*
 * Runs the Add Device dialog: on OK it checks that the name or address and the port are filled and
 * not yet in the opener's table, then sends a Bind command with them and closes with OK only when
 * that step succeeds. The address comes from the masked edit rather than from data exchange, so
 * OnOK reads it before UpdateData and EntryIsNew use it. A changed connection cancels the dialog
 * before anything is read.
 */
#include "modes/add_device_dlg.h"

#include "modes/bind_table.h"
#include "modes/mode_dialog.h"
#include "modes/server_mode_dlg.h"

namespace quarn {

namespace {
// Six pairs joined by colons make 17 positions, the value kCompleteAddress holds.
constexpr char kAddressMask[] = "&&:&&:&&:&&:&&:&&";
constexpr int kCompleteAddress = 17;
}  // namespace

CAddDeviceDlg::CAddDeviceDlg(CServerModeDlg& opener)
    : CDeviceDlg(kTemplate, opener.GetPlatform(), opener.Session()), m_opener(opener)
{
    BindClick(kAddressRadio, [this] { ChooseKind(kAddress); });
    BindClick(kNameRadio, [this] { ChooseKind(kName); });
}

bool CAddDeviceDlg::OnInitDialog()
{
    ui::View& view = GetView();
    view.MaskedEditSetPlaceholder(kAddressEdit, '_');
    view.MaskedEditSetMask(kAddressEdit, kAddressMask);
    CDeviceDlg::OnInitDialog();
    // Both edits stay disabled until a radio button is clicked; ChooseKind then enables exactly
    // one of them.
    view.Enable(kAddressEdit, false);
    view.Enable(kNameEdit, false);
    return true;
}

void CAddDeviceDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.Radio(kAddressRadio, m_nRadio);
    dx.Text(kNameEdit, m_strName);
    dx.Text(kPortEdit, m_strPort, kPortMaxLength);
}

void CAddDeviceDlg::ChooseKind(Kind kind)
{
    m_nKind = kind;
    GetView().Enable(kNameEdit, kind == kName);
    GetView().Enable(kAddressEdit, kind == kAddress);
}

void CAddDeviceDlg::OnOK()
{
    if (m_opener.ConnectionChanged()) {
        EndDialog(ui::kIdCancel);
        return;
    }
    // Set here because DoDataExchange does not exchange the address edit, and EntryIsNew compares
    // this value with the table.
    m_strAddress = JoinedAddress(GetView().MaskedEditEnteredText(kAddressEdit));
    if (!UpdateData(true) || !EntryIsNew()) return;
    const std::string& entry = EnteredNameOrAddress();
    if (!ArgumentsFit(*this, {entry, m_strPort}, 109)) return;
    if (Step({BindCommand(entry, m_strPort), 10, ReplyTest::TrimmedIsOk, 108, 109})) EndDialog(ui::kIdOk);
}

// Before a radio button is chosen the entry counts as an address.
bool CAddDeviceDlg::EntryIsNew()
{
    const std::vector<TableRow> rows = m_opener.Rows();
    const auto refuse = [this](int message) {
        MessageBox(message);
        return false;
    };
    if (m_nKind == kName) {
        if (IsBlankText(m_strName)) return refuse(110);
        if (IsBlankText(m_strPort)) return refuse(105);
        if (AnyRowHolds(rows, TableColumn::Name, m_strName)) return refuse(111);
    } else {
        // FirstOpenPosition from 0 must equal 17, the mask's full length.
        if (GetView().MaskedEditFirstOpenPosition(kAddressEdit, 0) != kCompleteAddress) return refuse(104);
        if (IsBlankText(m_strPort)) return refuse(105);
        // The address is looked for in the Name column, which shows either a name or an address.
        if (AnyRowHolds(rows, TableColumn::Name, m_strAddress)) return refuse(106);
    }
    // Reached for both kinds, so a port already in the Value column is refused whatever the entry.
    if (AnyRowHolds(rows, TableColumn::Value, m_strPort)) return refuse(107);
    return true;
}

}  // namespace quarn

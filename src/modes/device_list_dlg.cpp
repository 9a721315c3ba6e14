/*
 * Shows the Bluetooth addresses from the device's "List" reply in a one-column list and hands the
 * picked one to the caller. LoadList runs at opening and on Refresh, and each run resets
 * m_nSelectedIndex, which only the item-changed notification sets again. OnApply reads the text of
 * the row at that index and always ends with OK.
 */
#include "modes/device_list_dlg.h"

#include <vector>

namespace quarn {

namespace {

constexpr int kListTimeout = 10;
// A connection line is taken as seven fields, and the address is read from index 3, the fourth.
constexpr std::size_t kConnectionFields = 7;
constexpr std::size_t kAddressField = 3;

}  // namespace

CDeviceListDlg::CDeviceListDlg(ui::Platform& platform, DeviceSession& session) : CDeviceDlg(kTemplate, platform, session)
{
    BindClick(kRefreshButton, [this] { LoadList(); });
    BindClick(kApplyButton, [this] { OnApply(); });
    Bind(kAddressList, ui::Notification::ListItemChanged, [this](const ui::NotifyInfo& info) { m_nSelectedIndex = info.item; });
}

bool CDeviceListDlg::OnInitDialog()
{
    CDeviceDlg::OnInitDialog();
    GetView().ListInsertColumn(kAddressList, 0, "BD_ADDRESS", 170, ui::Align::Left);
    GetView().ListSetFullRowSelect(kAddressList, true, true);
    LoadList();
    return true;
}

void CDeviceListDlg::LoadList()
{
    ui::View& view = GetView();
    view.ListDeleteAll(kAddressList);
    // A selection belongs to the rows it was made in.
    m_nSelectedIndex = -1;
    // No message: an empty or refused reply leaves the list empty.
    const ListLines list = SplitListLines(m_session.SendCommand("List\r\n", kListTimeout));
    for (const std::string& line : list.lines) {
        const std::vector<std::string> fields = SplitFieldsRestToLast(line, kConnectionFields);
        view.ListInsertItem(kAddressList, view.ListCount(kAddressList), fields[kAddressField]);
    }
    // Lines the split could not use are reported only after the list holds the rows that could be
    // read.
    ReportDroppedRows(list.dropped);
}

void CDeviceListDlg::OnApply()
{
    m_strSelectedAddress = GetView().ListItemText(kAddressList, m_nSelectedIndex, 0);
    EndDialog(ui::kIdOk);
}

}  // namespace quarn

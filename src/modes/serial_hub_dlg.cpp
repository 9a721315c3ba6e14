/*
 * Reads the serial hub's routing table when the dialog opens and lets the user change it group by
 * group before writing it back. LoadTable fills the RouteTable only when both "route" replies hold
 * their "+OK" line, and only then enables Apply through m_bLoaded. Add, Edit and Del change
 * m_table and then call ShowRows, which redraws the list and resets the selection. m_editedGroup
 * must be set before RunRouteSetting, because the Route Setting dialog is built from it. Apply
 * sends ApplyCommands line by line and closes the dialog only when every line is accepted.
 */
#include "modes/serial_hub_dlg.h"

#include "modes/route_setting_dlg.h"

namespace quarn {

namespace {

// Used as the time-out of every route read, write and clear in this file.
constexpr int kRouteTimeout = 3;
constexpr int kTimeoutText = 206;  // "Timeout."
constexpr int kFailedText = 207;   // "Failed."

}  // namespace

CSerialHubDlg::CSerialHubDlg(ui::Platform& platform, DeviceSession& session) : CDeviceDlg(kTemplate, platform, session)
{
    BindClick(kAddButton, [this] { OnAdd(); });
    BindClick(kEditButton, [this] { OnEdit(); });
    BindClick(kDelButton, [this] { OnDel(); });
    BindClick(kClearButton, [this] { OnClear(); });
    BindClick(kApplyButton, [this] { OnApply(); });
    // The remembered row is only as good as the last notification: ShowRows sets it back to -1, so
    // Edit and Del must check it.
    Bind(kRouteList, ui::Notification::ListItemChanged, [this](const ui::NotifyInfo& info) { m_nSelectedRow = info.item; });
    // Edit and Del stay enabled after the rows are redrawn, so their handlers return early when
    // the selection is -1.
    Bind(kRouteList, ui::Notification::ListClick, [this](const ui::NotifyInfo&) {
        GetView().Enable(kEditButton, true);
        GetView().Enable(kDelButton, true);
    });
}

bool CSerialHubDlg::OnInitDialog()
{
    CDeviceDlg::OnInitDialog();
    ui::View& view = GetView();
    view.ListSetFont(kRouteList, "SYSTEM_FIXED_FONT", 12);
    view.ListInsertColumn(kRouteList, 0, "From", 160, ui::Align::Left);
    // This narrow middle column holds the "-->" or "<->" arrow that ShowRows writes.
    view.ListInsertColumn(kRouteList, 1, " ", 45, ui::Align::Left);
    view.ListInsertColumn(kRouteList, 2, "To", 160, ui::Align::Left);
    view.ListSetFullRowSelect(kRouteList, true, true);
    view.Enable(kEditButton, false);
    view.Enable(kDelButton, false);
    // LoadTable decides whether Apply is enabled, which overrides whatever the template set.
    LoadTable();
    return true;
}

// "route" is read twice, as the device expects; the first reply is the table.
void CSerialHubDlg::LoadTable()
{
    const DeviceStep read =
        DeviceStep{"route\r\n", kRouteTimeout, ReplyTest::ContainsOk, kTimeoutText, kFailedText}.WithoutPosting();
    const std::optional<std::string> first = Step(read);
    // The second read is sent only after the first one was answered, so a failed first read sends
    // just one command.
    const std::optional<std::string> second = first ? Step(read) : std::nullopt;
    const bool whole = first && second && IsCompleteRouteReply(*first) && IsCompleteRouteReply(*second);
    // Only the case where both replies came back but one lacks "+OK" gets this message here; a
    // failed Step adds no message in this function.
    if (first && second && !whole) MessageBox(kFailedText);
    m_bLoaded = whole;
    GetView().Enable(kApplyButton, whole);
    // On an incomplete read the table and the list keep their earlier rows, but Apply stays
    // disabled.
    if (!whole) return;
    m_table.Load(ParseRoutes(*first));
    ShowRows();
}

void CSerialHubDlg::ShowRows()
{
    ui::View& view = GetView();
    view.ListDeleteAll(kRouteList);
    m_nSelectedRow = -1;
    for (const RouteRow& row : m_table.Rows()) {
        // Inserting at the current count appends, so list row i is always table row i, and OnEdit
        // and OnDel rely on that when they index m_table.
        const int index = view.ListInsertItem(kRouteList, view.ListCount(kRouteList), row.from);
        view.ListSetItemText(kRouteList, index, 1, row.both ? "<->" : "-->");
        view.ListSetItemText(kRouteList, index, 2, row.to);
    }
}

bool CSerialHubDlg::RunRouteSetting(RouteGroup& result)
{
    // The setting dialog starts from m_editedGroup, so callers set that group before calling this.
    CRouteSettingDlg setting(GetPlatform(), m_session, m_editedGroup);
    if (setting.DoModal(this) != ui::kIdOk) return false;
    result = setting.m_result;
    return true;
}

void CSerialHubDlg::OnAdd()
{
    // An empty group, so the setting dialog opens blank.
    m_editedGroup = RouteGroup{};
    RouteGroup result;
    if (!RunRouteSetting(result)) return;
    m_table.AppendGroup(result);
    ShowRows();
}

void CSerialHubDlg::OnEdit()
{
    // The cast runs before the sign check, but the result is used only when m_nSelectedRow is not
    // negative.
    const auto row = static_cast<std::size_t>(m_nSelectedRow);
    // Only a group's head row can be edited; clicking a further row of a group does nothing.
    if (m_nSelectedRow < 0 || !m_table.IsHead(row)) return;
    const std::optional<RouteGroup> group = m_table.GroupAt(row);
    if (!group) {
        // More destinations than the dialog has rows: editing would lose some.
        GetPlatform().Beep();
        return;
    }
    m_editedGroup = *group;
    RouteGroup result;
    if (!RunRouteSetting(result)) return;
    // The edited group leaves its place and is put at the end of the table.
    m_table.ReplaceGroup(row, result);
    ShowRows();
}

void CSerialHubDlg::OnDel()
{
    if (m_nSelectedRow < 0 || static_cast<std::size_t>(m_nSelectedRow) >= m_table.Rows().size()) return;
    m_table.DeleteRow(static_cast<std::size_t>(m_nSelectedRow));
    ShowRows();
}

void CSerialHubDlg::OnClear()
{
    const ui::MessageBoxLook question{ui::MessageButtons::YesNo, "Velmo", ui::MessageIcon::Exclamation};
    if (GetPlatform().MessageBoxText(this, "Clear all?", question) != ui::kIdYes) return;
    // The replies to these clearing commands are not checked; the reread that follows shows
    // whatever the device now holds.
    m_session.SendCommand("route ptp\r\n", kRouteTimeout);
    m_session.SendCommand("route manual\r\n", kRouteTimeout);
    LoadTable();
}

// Every line must be accepted: the first two clear the device's table, so a refusal
// stops at once and keeps the rows for another Apply.
void CSerialHubDlg::OnApply()
{
    if (!m_bLoaded) return;
    // The first line that fails its Step ends the loop, so the dialog stays open with its rows
    // kept.
    for (const std::string& line : m_table.ApplyCommands()) {
        if (!Step(DeviceStep{line, kRouteTimeout, ReplyTest::ContainsOk, kTimeoutText, kFailedText}.WithoutPosting())) return;
    }
    EndDialog(ui::kIdOk);
}

}  // namespace quarn

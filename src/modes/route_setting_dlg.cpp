/*
 * Fills fifteen masked edits, the source and fourteen destinations, from the group given, and lets
 * any of them be filled from the SD List. On OK it builds m_result from the edits, not from
 * m_group. Destination rows left untouched are skipped, so gaps close up and the filled rows keep
 * their order. Each filled row must be complete, and so must the source.
 */
#include "modes/route_setting_dlg.h"

#include "modes/device_list_dlg.h"
#include "modes/table_line.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr const char* kAddressMask = "&&:&&:&&:&&:&&:&&";
constexpr char kPlaceholder = '_';
// The mask is 17 characters, twelve digits and five colons, so a first open position of 17 means
// every position is filled.
constexpr int kCompleteAddress = 17;
constexpr int kFillTheAddress = 208;

// The twelve characters of an address, whatever separator it was written with.
std::string WithoutSeparators(std::string address)
{
    // The mask supplies the colons, so text put into an edit is only the twelve characters.
    address.erase(std::remove(address.begin(), address.end(), ':'), address.end());
    return address;
}

}  // namespace

CRouteSettingDlg::CRouteSettingDlg(ui::Platform& platform, DeviceSession& session, const RouteGroup& group)
    : CDeviceDlg(kTemplate, platform, session), m_group(group)
{
    BindClick(kOkButton, [this] { OnOK(); });
    BindClick(kFromPick, [this] { PickAddress(kFromEdit); });
    for (std::size_t row = 0; row < kRows; ++row) {
        // The row is captured by value, so each pick button fills its own row's edit.
        BindClick(kToPicks[row], [this, row] { PickAddress(kToEdits[row]); });
    }
}

bool CRouteSettingDlg::OnInitDialog()
{
    CDeviceDlg::OnInitDialog();
    ui::View& view = GetView();
    std::array<int, kRows + 1> edits{};
    edits[0] = kFromEdit;
    std::copy(kToEdits.begin(), kToEdits.end(), edits.begin() + 1);
    for (const int edit : edits) {
        view.MaskedEditSetPlaceholder(edit, kPlaceholder);
        view.MaskedEditSetMask(edit, kAddressMask);
    }
    view.SetText(kFromEdit, WithoutSeparators(m_group.source));
    // Destinations beyond the fourteenth row are not shown.
    for (std::size_t row = 0; row < kRows && row < m_group.destinations.size(); ++row) {
        view.SetText(kToEdits[row], WithoutSeparators(m_group.destinations[row].first));
        view.SetCheck(kBothChecks[row], m_group.destinations[row].second ? 1 : 0);
    }
    return true;
}

void CRouteSettingDlg::PickAddress(int editId)
{
    CDeviceListDlg list(GetPlatform(), m_session);
    if (list.DoModal(this) != ui::kIdOk) return;
    // An empty pick keeps what was typed.
    if (list.m_strSelectedAddress.empty()) return;
    GetView().SetText(editId, WithoutSeparators(list.m_strSelectedAddress));
}

void CRouteSettingDlg::OnOK()
{
    const ui::View& view = GetView();
    // The entered text of an edit nobody typed in is twelve placeholders.
    const std::string untouched(12, kPlaceholder);
    RouteGroup result;
    for (std::size_t row = 0; row < kRows; ++row) {
        const int edit = kToEdits[row];
        if (view.MaskedEditEnteredText(edit) == untouched) continue;
        // A partly filled destination would make the device refuse the whole group.
        if (view.MaskedEditFirstOpenPosition(edit, 0) != kCompleteAddress) {
            MessageBox(kFillTheAddress);
            return;
        }
        result.destinations.emplace_back(JoinedAddress(view.MaskedEditEnteredText(edit)), view.GetCheck(kBothChecks[row]) == 1);
    }
    // The destinations are checked before the source; when every row is untouched, the result has
    // no destinations.
    if (view.MaskedEditFirstOpenPosition(kFromEdit, 0) != kCompleteAddress) {
        MessageBox(kFillTheAddress);
        return;
    }
    result.source = JoinedAddress(view.MaskedEditEnteredText(kFromEdit));
    m_result = std::move(result);
    EndDialog(ui::kIdOk);
}

}  // namespace quarn

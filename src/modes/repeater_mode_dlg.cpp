#include "modes/repeater_mode_dlg.h"

#include "modes/table_line.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr int kTimeout = 1;
constexpr int kIncorrectAddress = 232;
constexpr int kCompleteAddress = 17;  // the first open position of a full field

}  // namespace

CRepeaterModeDlg::CRepeaterModeDlg(ui::Platform& platform, DeviceSession& session) : CDeviceDlg(kTemplate, platform, session)
{
    // Without an answer, or with a refusal, the field starts empty and nothing is said.
    const std::string reply = m_session.SendCommand("station\r\n", kTimeout);
    if (!ContainsOk(reply)) return;
    std::string station = CutAt(reply, 4);
    station.erase(std::remove(station.begin(), station.end(), ':'), station.end());
    m_strStation = station.substr(0, 12);
}

bool CRepeaterModeDlg::OnInitDialog()
{
    CDeviceDlg::OnInitDialog();
    ui::View& view = GetView();
    view.MaskedEditSetPlaceholder(kAddressEdit, ' ');
    view.MaskedEditSetMask(kAddressEdit, kAddressMask);
    view.SetText(kAddressEdit, m_strStation);
    return true;
}

void CRepeaterModeDlg::OnOK()
{
    const ui::View& view = GetView();
    if (view.MaskedEditFirstOpenPosition(kAddressEdit, 0) != kCompleteAddress) {
        MessageBox(kIncorrectAddress);
        return;
    }
    const std::string address = JoinedAddress(view.MaskedEditEnteredText(kAddressEdit));
    // A refusal keeps the dialog open; it is not a lost device, so nothing is posted.
    if (!Step(DeviceStep{"station " + address + "\r\n", kTimeout, ReplyTest::ContainsOk, 206, 207}.WithoutPosting())) return;
    EndDialog(ui::kIdOk);
}

}  // namespace quarn

#pragma once
// SD List: the Bluetooth addresses of the device's current connections, one of which
// the operator picks for a route.

#include "session/device_dialog.h"

#include <string>

namespace quarn {

class CDeviceListDlg final : public CDeviceDlg {
public:
    static constexpr int kTemplate = 165;
    static constexpr int kAddressList = 1103;
    static constexpr int kRefreshButton = 1079;
    static constexpr int kApplyButton = 1037;

    CDeviceListDlg(ui::Platform& platform, DeviceSession& session);

    // The row of the last selection change (-1: none since the rows were loaded).
    int m_nSelectedIndex = -1;
    // The picked address, for the caller after OK ("" when no row was picked).
    std::string m_strSelectedAddress;

    bool OnInitDialog() override;
    // Reads "List": the fourth field of each connection line is a row.
    void LoadList();
    void OnApply();
};

}  // namespace quarn

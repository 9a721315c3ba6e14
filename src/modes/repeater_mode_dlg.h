#pragma once
// Repeater Mode: the Bluetooth address of the repeater's station device, read when the
// dialog is made and stored in the device with "station" on OK.

#include "session/device_dialog.h"

#include <string>

namespace quarn {

class CRepeaterModeDlg final : public CDeviceDlg {
public:
    static constexpr int kTemplate = 152;
    static constexpr int kAddressEdit = 1095;
    static constexpr const char* kAddressMask = "&&:&&:&&:&&:&&:&&";

    // Reads the current station address from the device.
    CRepeaterModeDlg(ui::Platform& platform, DeviceSession& session);

    // The twelve characters of the station address as read (fewer when the device said less).
    std::string m_strStation;

    bool OnInitDialog() override;
    // Ends with OK only after the device accepted the new station.
    void OnOK() override;
};

}  // namespace quarn

#pragma once
// Serial Port Setup: reads the device's RS232 line parameters when it opens and writes
// them back with one "rs232" command on OK.

#include "modes/serial_port_settings.h"
#include "session/device_dialog.h"

namespace quarn {

class CSerialPortDlg final : public CDeviceDlg {
public:
    static constexpr int kTemplate = 156;
    static constexpr int kBaudRateCombo = 1108;
    static constexpr int kDataBitsCombo = 1109;
    static constexpr int kParityCombo = 1110;
    static constexpr int kStopBitsCombo = 1111;
    static constexpr int kFlowControlCombo = 1112;

    CSerialPortDlg(ui::Platform& platform, DeviceSession& session) : CDeviceDlg(kTemplate, platform, session) {}

    SerialPortSettings m_settings;

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    // Sends the settings; a refused or unanswered set still ends with OK, so the mode
    // change that opened the dialog goes on. A flow control text the device has no word
    // for is refused and the dialog stays open.
    void OnOK() override;
};

}  // namespace quarn

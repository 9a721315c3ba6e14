#include "modes/serial_port_dlg.h"

namespace quarn {

namespace {

constexpr int kTimeout = 1;
constexpr int kReadFailed = 233;  // "Can't get RS232 configuration."
constexpr int kSetFailed = 210;   // "Setting RS232 failed."

}  // namespace

bool CSerialPortDlg::OnInitDialog()
{
    // Neither failure here is a lost device: nothing is posted to the main window.
    if (const auto reply =
            Step(DeviceStep{"rs232\r\n", kTimeout, ReplyTest::ContainsOk, kReadFailed, kReadFailed}.WithoutPosting())) {
        ReadSerialPortReply(*reply, m_settings);
    }
    return CDeviceDlg::OnInitDialog();
}

void CSerialPortDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.ComboSelectText(kBaudRateCombo, m_settings.baudRate);
    dx.ComboSelectText(kDataBitsCombo, m_settings.dataBits);
    dx.ComboSelectText(kParityCombo, m_settings.parity);
    dx.ComboSelectText(kStopBitsCombo, m_settings.stopBits);
    dx.ComboSelectText(kFlowControlCombo, m_settings.flowControl);
}

void CSerialPortDlg::OnOK()
{
    if (!UpdateData(true)) return;
    const std::optional<std::string> command = SerialPortCommand(m_settings);
    if (!command) {
        MessageBox(kSetFailed);
        return;
    }
    Step(DeviceStep{*command, kTimeout, ReplyTest::ContainsOk, kSetFailed, kSetFailed}.WithoutPosting());
    EndDialog(ui::kIdOk);
}

}  // namespace quarn

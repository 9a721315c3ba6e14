#pragma once
// The Information page: the identity and firmware version of the connected device, and
// the Reboot, Back up, Restore and Log buttons.

#include "pages/device_page.h"
#include "pages/reboot_wait_dlg.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace quarn {

class CBluetoothPage;

class CInfoPage final : public CDevicePage {
public:
    static constexpr int kTemplate = 141;
    static constexpr int kProductName = 1031;
    static constexpr int kModelCode = 1055;
    static constexpr int kVersion = 1087;
    static constexpr int kSerialNumber = 1057;
    static constexpr int kIpAddress = 1058;
    static constexpr int kControlPort = 1023;
    static constexpr int kMacAddress = 1059;
    static constexpr int kFriendlyName = 1060;
    static constexpr int kBdAddress = 1061;
    static constexpr int kBackupButton = 1078;
    static constexpr int kRestoreButton = 1079;
    static constexpr int kLogButton = 1142;
    static constexpr int kRebootButton = 1077;

    static constexpr std::chrono::milliseconds kRebootPause{15000};
    static constexpr std::chrono::milliseconds kReconnectLimit{15000};

    // The Bluetooth page tells the friendly name once an Apply has written it.
    CInfoPage(ui::Platform& platform, DeviceSession& session, const CBluetoothPage& bluetooth);
    ~CInfoPage() override;

    std::string m_strProductName;
    std::string m_strModelCode;
    std::string m_strVersion;
    std::string m_strSerialNumber;
    std::string m_strIpAddress;
    std::string m_strControlPort;
    std::string m_strMacAddress;
    std::string m_strFriendlyName;
    std::string m_strBdAddress;

    // The configuration file procedures run by Back up and Restore: BackUpConfiguration
    // and RestoreConfiguration unless replaced.
    std::function<void()> m_onBackup;
    std::function<void()> m_onRestore;

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    // Reads the firmware version (the session's FirmwareVersion) and shows the
    // identity of the device.
    void LoadFromDevice() override;
    // Reboots the device and connects to it again.
    void OnReboot();
    // Fetches the device log into QUARNLOG.TXT and opens it.
    void OnLog();

    // The wait window while a reboot runs; null otherwise.
    const CRebootWaitDlg* RebootWaitWindow() const { return m_pRebootWaitDlg.get(); }

private:
    void CloseRebootWaitWindow();

    const CBluetoothPage& m_bluetooth;
    std::unique_ptr<CRebootWaitDlg> m_pRebootWaitDlg;
};

}  // namespace quarn

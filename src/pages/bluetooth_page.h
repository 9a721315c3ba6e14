#pragma once
// The Bluetooth page: the device's friendly name, link limits and time-out, security,
// PIN, pairing and scan mode, and the list of its local Bluetooth radios.

#include "pages/device_page.h"

#include <string>
#include <string_view>

namespace quarn {

class CBluetoothPage final : public CDevicePage {
public:
    static constexpr int kTemplate = 130;
    static constexpr int kNameEdit = 1031;
    static constexpr int kMaxDtEdit = 1024;
    static constexpr int kMaxDtSpin = 1040;
    static constexpr int kLinkTimeoutEdit = 1086;
    static constexpr int kLinkTimeoutSpin = 1085;
    static constexpr int kSecurityCombo = 1026;
    static constexpr int kPinEdit = 1027;
    static constexpr int kPairableCheck = 1035;
    static constexpr int kConnectableCheck = 1019;
    static constexpr int kDiscoverableCheck = 1020;
    static constexpr int kApplyButton = 1041;
    static constexpr int kRefreshButton = 1079;
    static constexpr int kLocalDevicesList = 1054;
    static constexpr int kPinMaxLength = 18;

    CBluetoothPage(ui::Platform& platform, DeviceSession& session);

    // The page's values, as the controls show them after each load.
    std::string m_strName;
    std::string m_strMaxDT;
    std::string m_strLinkTimeout;
    int m_nSecurity = 0;  // 0 "low", 1 "high", -1 none selected
    std::string m_strPinCode;
    int m_bPairable = 0;
    int m_bConnectable = 0;
    int m_bDiscoverable = 0;
    // Set once an Apply has written every setting; the Information page then shows
    // m_strName as the friendly name.
    bool NameApplied = false;
    int m_nLocalDeviceCount = 0;
    // The security text of the last "Secu" write, used again when no item is selected.
    std::string m_strSecurityText;

    // A new connection empties the stored name, PIN and MaxDT.
    void ForgetStoredTexts();

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    // Reads every setting and the local radios.
    void LoadFromDevice() override;
    // Reads the settings again, except the link time-out.
    void OnRefresh();
    // Writes every setting.
    void OnApply();

private:
    // Sends a query; its value on success. False after a time-out or a refusal (the
    // message is shown).
    bool Query(const char* command, int timeout, int timeoutText, int failureText,
               std::string (*cut)(const std::string& reply), std::string& value);
    bool ReadName();
    bool ReadMaxDt();
    bool ReadLinkTimeout();
    bool ReadScan();
    bool ReadSecurity();
    bool ReadPairable();
    bool ReadLocalDevices();
    bool Send(const char* stem, int timeout, int timeoutText, int failureText, const std::string& value);
};

}  // namespace quarn

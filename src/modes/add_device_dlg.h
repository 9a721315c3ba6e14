#pragma once
// Add Device: a Bluetooth device given by its address or its name, bound to a TCP port
// on the device with "Bind".

#include "session/device_dialog.h"

#include <string>

namespace quarn {

class CServerModeDlg;

class CAddDeviceDlg final : public CDeviceDlg {
public:
    static constexpr int kTemplate = 137;
    static constexpr int kAddressRadio = 1049;
    static constexpr int kNameRadio = 1050;
    static constexpr int kAddressEdit = 1030;
    static constexpr int kNameEdit = 1051;
    static constexpr int kPortEdit = 1023;
    static constexpr int kPortMaxLength = 4;

    explicit CAddDeviceDlg(CServerModeDlg& opener);

    enum Kind { kAddress = 0, kName = 1 };
    int m_nKind = kAddress;
    // The address as commands carry it: twelve characters in pairs joined by ":".
    std::string m_strAddress;
    std::string m_strName;
    std::string m_strPort;
    int m_nRadio = -1;

    // What the table's column 1 shows for the entry.
    const std::string& EnteredNameOrAddress() const { return m_nKind == kName ? m_strName : m_strAddress; }

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

private:
    void ChooseKind(Kind kind);
    // The checks of the entered texts in their order; false after a message.
    bool EntryIsNew();

    CServerModeDlg& m_opener;
};

}  // namespace quarn

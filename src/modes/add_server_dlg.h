#pragma once
// Add Server: the server a Bluetooth device (by address or name) is connected to in
// Client mode, entered with "Serv".

#include "modes/server_table.h"
#include "session/device_dialog.h"

#include <string>

namespace quarn {

class CClientModeDlg;

class CAddServerDlg final : public CDeviceDlg {
public:
    static constexpr int kTemplate = 147;
    static constexpr int kAddressRadio = 1049;
    static constexpr int kNameRadio = 1050;
    static constexpr int kAddressEdit = 1030;
    static constexpr int kNameEdit = 1051;
    static constexpr int kServerAddress = 1018;
    static constexpr int kPortEdit = 1023;
    static constexpr int kPortMaxLength = 5;

    explicit CAddServerDlg(CClientModeDlg& opener);

    enum Kind { kAddress = 0, kName = 1 };
    int m_nKind = kAddress;
    // The Bluetooth address as commands carry it: twelve characters in pairs joined by ":".
    std::string m_strAddress;
    std::string m_strName;
    std::string m_strPort;
    Octets m_serverAddress{};
    int m_nRadio = -1;

    const std::string& EnteredNameOrAddress() const { return m_nKind == kName ? m_strName : m_strAddress; }

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

private:
    void ChooseKind(Kind kind);
    bool ServerIsFilled(int fields);
    bool EntryIsNew();

    CClientModeDlg& m_opener;
};

}  // namespace quarn

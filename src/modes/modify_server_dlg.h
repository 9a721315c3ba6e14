#pragma once
// Modify Server: changes one entry of the server table by deleting it with "DelServ"
// and entering it again with "Serv".

#include "modes/server_table.h"
#include "session/device_dialog.h"

#include <string>

namespace quarn {

class CClientModeDlg;

class CModifyServerDlg final : public CDeviceDlg {
public:
    static constexpr int kTemplate = 148;
    static constexpr int kNameOrAddressEdit = 1030;
    static constexpr int kServerAddress = 1058;
    static constexpr int kPortEdit = 1023;
    // Five digits, as Add Server takes.
    static constexpr int kPortMaxLength = 5;

    explicit CModifyServerDlg(CClientModeDlg& opener);

    Octets m_serverAddress{};
    std::string m_strNameOrAddress;
    std::string m_strPort;
    // Set when the old entry could not be entered again after the new one was refused.
    bool m_bEntryLost = false;

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

private:
    bool EntryIsFit(const std::string& name, const std::string& port, int fields);
    void PutBackOldEntry();

    CClientModeDlg& m_opener;
};

}  // namespace quarn

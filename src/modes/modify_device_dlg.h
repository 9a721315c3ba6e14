#pragma once
// Modify Device: changes the address-or-name and the port of one binding by releasing
// it and binding it again.

#include "session/device_dialog.h"

#include <string>

namespace quarn {

class CServerModeDlg;

class CModifyDeviceDlg final : public CDeviceDlg {
public:
    static constexpr int kTemplate = 140;
    static constexpr int kNameOrAddressEdit = 1030;
    static constexpr int kPortEdit = 1023;
    static constexpr int kPortMaxLength = 4;

    explicit CModifyDeviceDlg(CServerModeDlg& opener);

    std::string m_strNameOrAddress;
    std::string m_strPort;
    // Set when the old binding could not be put back after the new one was refused: the
    // device no longer has the row's entry.
    bool m_bEntryLost = false;

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

private:
    bool EntryIsFit(const std::string& name, const std::string& port);
    // After the new binding was refused: binds the old entry again.
    void PutBackOldEntry();

    CServerModeDlg& m_opener;
};

}  // namespace quarn

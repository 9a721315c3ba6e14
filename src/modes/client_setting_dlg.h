#pragma once
// Client Setting: the host the device connects to, asked for when the device changes to
// Client mode.

#include "modes/mode_dialog.h"

#include <string>

namespace quarn {

class CClientSettingDlg final : public CModeDlg {
public:
    static constexpr int kTemplate = 142;
    static constexpr int kHostAddress = 1018;
    static constexpr int kHostPortEdit = 1074;
    static constexpr int kPortMaxLength = 5;

    CClientSettingDlg(ui::Platform& platform, DeviceSession& session);

    std::string m_strHostPort;

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

}  // namespace quarn

#pragma once
// Asks for the user name and the password of the device.

#include "ui/dialog.h"

#include <string>

namespace quarn {

class CLoginDlg final : public ui::Dialog {
public:
    static constexpr int kTemplate = 133;
    static constexpr int kUserEdit = 1013;
    static constexpr int kPasswordEdit = 1021;
    static constexpr int kOkButton = 1011;
    static constexpr int kCancelButton = 1012;

    explicit CLoginDlg(ui::Platform& platform);

    // As exchanged with the edits, and as read straight from them on OK.
    std::string m_strUser = "admin";
    std::string m_strPassword;
    std::string m_strUserEntered;
    std::string m_strPasswordEntered;

    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

}  // namespace quarn

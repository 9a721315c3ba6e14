#pragma once
// The operator's part of a connection in a dialog test: in the discovery dialog, type
// the device's address and control port, press Connect and log in as admin.

#include "app/login_dlg.h"
#include "app/search_dlg.h"
#include "scripted_platform.h"

#include <cstdint>
#include <string>

namespace quarn::testing {

inline ScriptedPlatform::ModalAct ConnectByAddress(ScriptedPlatform& platform, std::string address, std::uint16_t port,
                                                   std::string password)
{
    return [&platform, address, port, password](ui::Dialog&, ui::MemoryView& view) {
        view.Type(CSearchDlg::kIpEdit, address);
        view.Type(CSearchDlg::kPortEdit, std::to_string(port));
        platform.ExpectModal(CLoginDlg::kTemplate, [password](ui::Dialog&, ui::MemoryView& login) {
            login.Type(CLoginDlg::kPasswordEdit, password);
            login.Click(CLoginDlg::kOkButton);
        });
        view.Click(CSearchDlg::kConnectButton);
    };
}

}  // namespace quarn::testing

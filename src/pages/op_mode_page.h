#pragma once
// The Operation mode page: the device's current operation mode, the change to another
// mode (with the settings dialog that the change needs), the door to the settings of the
// current mode, Search and Quit.

#include "modes/client_mode_dlg.h"
#include "modes/client_setting_dlg.h"
#include "modes/server_mode_dlg.h"
#include "modes/vertex_mode_dlg.h"
#include "pages/device_page.h"
#include "pages/operation_modes.h"

#include <array>
#include <functional>
#include <string>

namespace quarn {

class COpModePage final : public CDevicePage {
public:
    static constexpr int kTemplate = 129;
    static constexpr int kCurrentModeText = 1073;
    static constexpr int kAdvancedButton = 1006;
    static constexpr int kFirstModeRadio = 1003;
    static constexpr int kApplyButton = 1072;
    static constexpr int kSearchButton = 1002;
    static constexpr int kQuitButton = 2;
    // Repeater and Serial Hub need firmware 1.7; model "101" has no RS232 port.
    static constexpr int kRepeaterFirmware = 0x107;
    static constexpr const char* kModelWithoutRs232 = "101";

    COpModePage(ui::Platform& platform, DeviceSession& session);

    // The mode dialogs that keep their fields between showings.
    CServerModeDlg m_serverModeDlg;
    CClientModeDlg m_clientModeDlg;
    CVertexModeDlg m_vertexModeDlg;
    CClientSettingDlg m_clientSettingDlg;

    // The mode last read from or applied to the device (-1: none yet), as the radio group
    // shows it, and its text.
    int m_nMode = -1;
    std::string m_strCurrentMode;

    // The dialogs of each mode, by mode index; each returns its dialog result. Run before
    // the change to a mode whose table entry says so, and by Advanced Configuration. An
    // empty runner means the mode has no such dialog.
    std::array<std::function<int()>, kModeCount> m_runBeforeChange;
    std::array<std::function<int()>, kModeCount> m_runAdvanced;

    void DoDataExchange(ui::DataExchange& dx) override;
    // Reads the current mode.
    void LoadFromDevice() override;
    // Stores the index, sets its text and shows both.
    void SetMode(int index);
    void OnApply();
    void OnAdvancedConfiguration();
    // Quit and Escape close the program.
    void OnCancel() override;

private:
    void DisableModesTheDeviceLacks();
    template <class ModeDialog>
    int RunNew()
    {
        ModeDialog dialog(GetPlatform(), m_session);
        return dialog.DoModal(this);
    }
};

}  // namespace quarn

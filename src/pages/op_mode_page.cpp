/*
 * Operation mode page that reads the device's mode with "Mode", shows it as a radio choice and a
 * text, and changes it with "mode <word>". The constructor binds the buttons and fills two arrays
 * of dialog runners by mode index: the member dialogs keep their fields between showings, and
 * RunNew builds the others fresh each time. OnApply runs the before-change dialog, sends the
 * command, then either stores the new mode or puts back the previous one. LoadFromDevice also
 * disables the radios of modes the connected device cannot take.
 */
#include "pages/op_mode_page.h"

#include "modes/repeater_mode_dlg.h"
#include "modes/serial_hub_dlg.h"
#include "modes/serial_port_dlg.h"
#include "session/messages.h"

namespace quarn {

namespace {

constexpr int kModeReadTimeout = 10;
constexpr int kNoAdvancedConfiguration = 118;

}  // namespace

COpModePage::COpModePage(ui::Platform& platform, DeviceSession& session)
    : CDevicePage(kTemplate, platform, session),
      m_serverModeDlg(platform, session),
      m_clientModeDlg(platform, session),
      m_vertexModeDlg(platform, session),
      m_clientSettingDlg(platform, session)
{
    BindClick(kApplyButton, [this] { OnApply(); });
    BindClick(kAdvancedButton, [this] { OnAdvancedConfiguration(); });
    BindClick(kSearchButton, [this] { m_session.RunDiscoveryDialog(); });
    BindClick(kQuitButton, [this] { OnCancel(); });

    // The member dialogs, and those made new for every run.
    m_runBeforeChange[kClientMode] = [this] { return m_clientSettingDlg.DoModal(this); };
    m_runAdvanced[kServerMode] = [this] { return m_serverModeDlg.DoModal(this); };
    m_runAdvanced[kClientMode] = [this] { return m_clientModeDlg.DoModal(this); };
    m_runAdvanced[kVertexMode] = [this] { return m_vertexModeDlg.DoModal(this); };
    m_runBeforeChange[kRepeaterMode] = [this] { return RunNew<CRepeaterModeDlg>(); };
    m_runBeforeChange[kRs232Mode] = [this] { return RunNew<CSerialPortDlg>(); };
    m_runAdvanced[kSerialHubMode] = [this] { return RunNew<CSerialHubDlg>(); };
    m_runAdvanced[kRs232Mode] = [this] { return RunNew<CSerialPortDlg>(); };
}

void COpModePage::DoDataExchange(ui::DataExchange& dx)
{
    // The radio group starting at kFirstModeRadio maps to the mode index in m_nMode.
    dx.Radio(kFirstModeRadio, m_nMode);
    dx.Text(kCurrentModeText, m_strCurrentMode);
}

void COpModePage::SetMode(int index)
{
    m_nMode = index;
    m_strCurrentMode = ModeText(index);
    // Without a view only the members change; the controls pick them up at the next exchange.
    if (HasView()) UpdateData(false);
}

void COpModePage::LoadFromDevice()
{
    if (HasView()) UpdateData(true);
    const std::optional<std::string> reply = Step({"Mode\r\n", kModeReadTimeout, ReplyTest::AnyAnswer, 119, 0});
    // No reply ends the load with mode and radios left as they were.
    if (!reply) return;
    const int index = ModeIndexOfReply(TrimmedReply(*reply));
    // The trimmed reply must equal a table reply exactly; anything else shows message 120 and
    // keeps the shown mode.
    if (index < 0) {
        MessageBox(120);
        return;
    }
    SetMode(index);
    // Runs after each successful read; it only disables radios and never enables one again.
    DisableModesTheDeviceLacks();
}

// Once disabled, a mode stays disabled for the run, also after connecting to another device.
void COpModePage::DisableModesTheDeviceLacks()
{
    if (!HasView()) return;
    // Firmware is compared as a number: 0x106 disables Repeater and Serial Hub, while 0x107 and
    // above keep them.
    if (m_session.FirmwareVersion() < kRepeaterFirmware) {
        GetView().Enable(OperationModes()[kRepeaterMode].radioId, false);
        GetView().Enable(OperationModes()[kSerialHubMode].radioId, false);
    }
    if (m_session.Device().modelCode == kModelWithoutRs232) GetView().Enable(OperationModes()[kRs232Mode].radioId, false);
}

void COpModePage::OnApply()
{
    // Kept so that a cancelled dialog or a failed command can put the radio group back to the mode
    // it showed before the click.
    const int previous = m_nMode;
    UpdateData(true);
    const int chosen = m_nMode;
    const auto restore = [this, previous] { SetMode(previous); };
    // With no radio checked chosen is -1 and no dialog runs.
    if (chosen >= 0 && OperationModes()[static_cast<std::size_t>(chosen)].dialogBeforeChange) {
        const std::function<int()>& run = m_runBeforeChange[static_cast<std::size_t>(chosen)];
        // An empty runner counts as a refusal: the radio is restored and no command is sent.
        if (!run || run() != ui::kIdOk) {
            restore();
            return;
        }
    }
    // The time-out comes from the table: 20 s for Repeater, 3 s for the rest.
    const std::string reply = m_session.SendCommand("mode " + ModeWord(chosen) + "\r\n", ModeChangeTimeout(chosen));
    if (reply.empty() || !ContainsOk(reply)) {
        // A mode that did not change is not a lost device: nothing is posted.
        MessageBox(reply.empty() ? 121 : 122);
        restore();
        return;
    }
    // Only a confirmed change stores the new index and updates the mode text.
    SetMode(chosen);
}

void COpModePage::OnAdvancedConfiguration()
{
    // m_nMode is not read from the radios here, so this uses the index last stored by a load, an
    // apply or a restore.
    const bool known = m_nMode >= 0 && m_nMode < kModeCount;
    const std::function<int()>* run = known ? &m_runAdvanced[static_cast<std::size_t>(m_nMode)] : nullptr;
    // Repeater, whose advancedDialog is false, and an unknown index both end with message 118
    // instead of a dialog.
    if (!known || !OperationModes()[static_cast<std::size_t>(m_nMode)].advancedDialog || !*run) {
        MessageBox(kNoAdvancedConfiguration);
        return;
    }
    (*run)();
}

// Quit posts a close to the main window, so it ends the program rather than leaving just this
// page.
void COpModePage::OnCancel() { m_session.PostToMainWindow(ui::kWmClose); }

}  // namespace quarn

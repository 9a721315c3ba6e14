// The Operation mode page: reading the mode, firmware and model disabling, Apply with the
// dialog before the change, Advanced Configuration by the stored mode, Quit.

#include "dialog_fixture.h"

#include "app/search_dlg.h"
#include "modes/repeater_mode_dlg.h"
#include "modes/serial_port_dlg.h"
#include "pages/op_mode_page.h"
#include "session/messages.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Page = COpModePage;
using testing::ScriptedPlatform;

// Radio control ids indexed by the mode constants; 1093 and 1094 are the Repeater and Serial Hub
// radios, and 1107 is RS232.
constexpr int kRadios[kModeCount] = {1003, 1004, 1005, 1093, 1094, 1107};

class OpModePageTest : public testing::DeviceDialogTest {
protected:
    OpModePageTest() : page(main.m_tabCtrl.OpMode()), view(Realise(page)) {}

    int Checked() const
    {
        for (int i = 0; i < kModeCount; ++i) {
            // Returns the first mode whose radio is checked, or -1 when none is.
            if (view.GetCheck(kRadios[i]) == 1) return i;
        }
        return -1;
    }
    void Load(const std::string& reply)
    {
        Answer(reply);
        page.LoadFromDevice();
    }

    Page& page;
    ui::MemoryView& view;
};

TEST_F(OpModePageTest, TheModeReplyMustMatchOneOfTheSixExactly)
{
    struct Case {
        const char* reply;
        int mode;
        const char* text;
    };
    // The reply must be exactly "+OK <name> Mode". The text shown is its own form of the name,
    // e.g. "Serial Hub Mode" shows as "SerialHub".
    const Case cases[] = {
        {"+OK Server Mode\r\n", kServerMode, "Server"},           {"+OK Client Mode\r\n", kClientMode, "Client"},
        {"+OK Vertex Mode\r\n", kVertexMode, "Vertex"},           {"+OK Repeater Mode\r\n", kRepeaterMode, "Repeater"},
        {"+OK Serial Hub Mode\r\n", kSerialHubMode, "SerialHub"}, {"+OK RS232 Mode\r\n", kRs232Mode, "RS232"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Load(c.reply);
        EXPECT_EQ(page.m_nMode, c.mode);
        EXPECT_EQ(Checked(), c.mode);
        EXPECT_EQ(view.GetText(Page::kCurrentModeText), c.text);
    }
    // Reading the mode waits 10.
    EXPECT_EQ(CommandWaits().back(), 10);
    // A wrong case, a trailing space or a refusal raises 120 and leaves the RS232 state that the
    // last case loaded.
    for (const char* wrong : {"+OK server mode\r\n", "+OK Server Mode \r\n", "-ERR\r\n"}) {
        SCOPED_TRACE(wrong);
        platform.ExpectDuring(wrong, {ScriptedPlatform::Message(120)}, [&] { Load(wrong); });
        EXPECT_EQ(page.m_nMode, kRs232Mode) << "nothing changes";
        EXPECT_EQ(view.GetText(Page::kCurrentModeText), "RS232");
    }
    // Only silence counts as a time-out: it raises 119 and posts WM_APP_TIMEOUT to the main
    // window.
    platform.ExpectDuring("no answer", {ScriptedPlatform::Message(119)}, [&] { Load(""); });
    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{WM_APP_TIMEOUT});
}

TEST_F(OpModePageTest, OldFirmwareAndModel101DisableTheirModesForTheRun)
{
    struct Case {
        int firmware;
        const char* model;
        bool repeaterAndHub, rs232;
    };
    // Firmware 0x106 disables Repeater and Serial Hub, 0x107 allows them, and model code "101"
    // disables RS232.
    const Case cases[] = {{0x106, "100", false, true}, {0x107, "100", true, true}, {0x201, "101", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        // Every case on a page of its own: what is disabled stays so for the page's life.
        platform.DestroyModeless(page);
        Page fresh{platform, main};
        ui::MemoryView& freshView = Realise(fresh);
        main.SetFirmwareVersion(c.firmware);
        main.m_searchDlg.m_strModelCode = c.model;
        Answer("+OK Server Mode\r\n");
        fresh.LoadFromDevice();
        EXPECT_EQ(freshView.IsEnabled(1093), c.repeaterAndHub);
        EXPECT_EQ(freshView.IsEnabled(1094), c.repeaterAndHub);
        EXPECT_EQ(freshView.IsEnabled(1107), c.rs232);
        // A later device with everything does not enable them again.
        main.SetFirmwareVersion(0x201);
        main.m_searchDlg.m_strModelCode = "100";
        Answer("+OK Server Mode\r\n");
        fresh.LoadFromDevice();
        EXPECT_EQ(freshView.IsEnabled(1093), c.repeaterAndHub);
        EXPECT_EQ(freshView.IsEnabled(1107), c.rs232);
        platform.DestroyModeless(fresh);
    }
}

TEST_F(OpModePageTest, ApplySendsTheModeWordAndRestoresTheRadioOnFailure)
{
    main.SetFirmwareVersion(0x201);
    Load("+OK Server Mode\r\n");
    struct Case {
        int radio;
        std::string reply;
        std::vector<ScriptedPlatform::Raised> raised;
        int modeAfter;
    };
    // Success is "+OK" anywhere in the reply. Silence raises 121 and "-ERR" raises 122; both put
    // the radio and m_nMode back to the Serial Hub set by the first case.
    const Case cases[] = {
        {kSerialHubMode, "+OK\r\n", {}, kSerialHubMode},
        {kVertexMode, "", {ScriptedPlatform::Message(121)}, kSerialHubMode},
        {kVertexMode, "-ERR connected\r\n", {ScriptedPlatform::Message(122)}, kSerialHubMode},
        {kServerMode, "done +OK\r\n", {}, kServerMode},  // "+OK" anywhere
    };
    for (const Case& c : cases) {
        const std::string name = "Apply " + std::string(OperationModes()[static_cast<std::size_t>(c.radio)].word);
        // Cleared so each case checks only its own mode command and wait.
        device->sent.clear();
        device->waits.clear();
        view.Click(kRadios[c.radio]);
        Answer(c.reply);
        platform.ExpectDuring(name, c.raised, [&] { view.Click(Page::kApplyButton); });
        EXPECT_EQ(device->sent, std::vector<std::string>{"mode " + ModeWord(c.radio) + "\r\n"}) << name;
        // A mode change other than Repeater waits 3.
        EXPECT_EQ(CommandWaits(), std::vector<int>{3}) << name;
        EXPECT_EQ(page.m_nMode, c.modeAfter) << name;
        EXPECT_EQ(Checked(), c.modeAfter) << name;
    }
    // No Apply here, successful or failed, posts anything.
    EXPECT_TRUE(platform.posted.empty()) << "a mode that did not change posts nothing";
}

TEST_F(OpModePageTest, RepeaterAndRs232RunTheirDialogBeforeTheChange)
{
    main.SetFirmwareVersion(0x201);
    Load("+OK Server Mode\r\n");
    // Cancel in the Repeater dialog: the radio goes back and nothing is sent.
    device->sent.clear();
    // Apply on Repeater first sends "station"; its refusal still leads to the Repeater dialog, and
    // Cancel there sends nothing more and puts Server back.
    view.Click(1093);
    Answer("-ERR No station\r\n");
    platform.ExpectDuring("Apply Repeater, then Cancel",
                          {ScriptedPlatform::Modal(CRepeaterModeDlg::kTemplate,
                                                   [](ui::Dialog&, ui::MemoryView& dlg) { dlg.Click(ui::kIdCancel); })},
                          [&] { view.Click(Page::kApplyButton); });
    EXPECT_EQ(device->sent, std::vector<std::string>{"station\r\n"});
    EXPECT_EQ(Checked(), kServerMode);

    // OK there: "mode repeater" with its 20 s.
    device->waits.clear();
    view.Click(1093);
    // The first reply answers "station", and the other two answer what follows the dialog's OK,
    // the last command being "mode repeater".
    Answer({"-ERR No station\r\n", "+OK\r\n", "+OK\r\n"});
    platform.ExpectDuring("Apply Repeater, then OK",
                          {ScriptedPlatform::Modal(CRepeaterModeDlg::kTemplate,
                                                   [](ui::Dialog&, ui::MemoryView& dlg) {
                                                       dlg.Type(CRepeaterModeDlg::kAddressEdit, "001122334455");
                                                       dlg.Click(ui::kIdOk);
                                                   })},
                          [&] { view.Click(Page::kApplyButton); });
    EXPECT_EQ(device->sent.back(), "mode repeater\r\n");
    // The Repeater mode change waits 20 instead of the usual 3.
    EXPECT_EQ(CommandWaits().back(), 20);
    EXPECT_EQ(page.m_nMode, kRepeaterMode);
    EXPECT_EQ(view.GetText(Page::kCurrentModeText), "Repeater");

    // RS232: the Serial Port Setup dialog first.
    view.Click(1107);
    // For RS232 the serial settings are read first, from the "+OK RS232 9600 8N1 none" reply, to
    // fill the Serial Port Setup dialog.
    Answer({"+OK RS232 9600 8N1 none\r\n", "+OK\r\n", "+OK\r\n"});
    platform.ExpectDuring(
        "Apply RS232",
        {ScriptedPlatform::Modal(CSerialPortDlg::kTemplate, [](ui::Dialog&, ui::MemoryView& dlg) { dlg.Click(ui::kIdOk); })},
        [&] { view.Click(Page::kApplyButton); });
    EXPECT_EQ(device->sent.back(), "mode rs232\r\n");
    EXPECT_EQ(page.m_nMode, kRs232Mode);
}

TEST_F(OpModePageTest, ApplyWithNoModeChosenSendsTheBareCommand)
{
    Answer("+OK\r\n");
    view.Click(Page::kApplyButton);
    // Nothing was loaded, so no radio is checked and the mode word is empty.
    EXPECT_EQ(device->sent, std::vector<std::string>{"mode \r\n"});
}

TEST_F(OpModePageTest, AdvancedConfigurationFollowsTheStoredModeNotTheClickedRadio)
{
    Load("+OK Repeater Mode\r\n");
    // With Repeater stored, Advanced raises message 118 and opens no dialog.
    platform.ExpectDuring("Advanced for Repeater", {ScriptedPlatform::Message(118)}, [&] { view.Click(Page::kAdvancedButton); });
    Load("+OK RS232 Mode\r\n");
    view.Click(1003);  // Server, not applied
    // The RS232 case reads the serial settings for its dialog even though the Server radio is now
    // checked.
    Answer("+OK RS232 9600 8N1 none\r\n");
    platform.ExpectDuring(
        "Advanced for RS232",
        {ScriptedPlatform::Modal(CSerialPortDlg::kTemplate, [](ui::Dialog&, ui::MemoryView& dlg) { dlg.Click(ui::kIdCancel); })},
        [&] { view.Click(Page::kAdvancedButton); });
}

TEST_F(OpModePageTest, SearchRunsTheDiscoveryDialogAndReloadsNothing)
{
    platform.ExpectDuring(
        "Search, then Cancel",
        {ScriptedPlatform::Modal(CSearchDlg::kTemplate,
                                 [](ui::Dialog&, ui::MemoryView& search) { search.Click(CSearchDlg::kCancelButton); })},
        [&] { view.Click(Page::kSearchButton); });
    EXPECT_TRUE(device->sent.empty());
    // Cancelling the search from this page sends no command and posts nothing.
    EXPECT_TRUE(platform.posted.empty()) << "a cancelled search from this page does not close the program";
}

TEST_F(OpModePageTest, QuitAndEscapeCloseTheProgramAndEnterDoesNothing)
{
    view.PressEnter();
    EXPECT_TRUE(platform.posted.empty());
    view.Click(Page::kQuitButton);
    view.PressEscape();
    // Quit and Escape each post WM_CLOSE to the main window, while Enter posts nothing.
    EXPECT_EQ(platform.PostedTo(main), (std::vector<int>{ui::kWmClose, ui::kWmClose}));
}

}  // namespace
}  // namespace quarn

// Repeater Mode: the station read when the dialog is made, OK's checks and command.

#include "dialog_fixture.h"

#include "modes/repeater_mode_dlg.h"
#include "ui/view.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarn {
namespace {

using Dlg = CRepeaterModeDlg;
using testing::ScriptedPlatform;

class RepeaterModeTest : public testing::DeviceDialogTest {
protected:
    // The separators are reset after each test, so a test that installs locale separators cannot
    // change the masked edits of later tests.
    ~RepeaterModeTest() override { ui::SetMaskedEditSeparators(std::nullopt); }
};

TEST_F(RepeaterModeTest, TheStationIsReadWhenTheDialogIsMadeAndShownWhenItOpens)
{
    struct Case {
        const char* reply;
        std::string entered;  // the twelve input positions, blanks for empty ones
    };
    // A colon form and a plain form of the address give the same twelve positions. An error reply
    // or no reply leaves all twelve blank. A short address fills only the leading positions.
    const Case cases[] = {
        {"+OK 00:0B:24:12:34:56\r\n", "000B24123456"},
        {"+OK 000B24123456\r\n", "000B24123456"},
        {"-ERR No station\r\n", "            "},
        {"", "            "},
        {"+OK 00:0B\r\n", "000B        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        device->sent.clear();
        Answer(c.reply);
        Dlg dialog{platform, main};
        EXPECT_EQ(device->sent, std::vector<std::string>{"station\r\n"}) << "at construction";
        RunModal(dialog, [&c](ui::Dialog&, ui::MemoryView& view) {
            EXPECT_EQ(view.MaskedEditEnteredText(Dlg::kAddressEdit), c.entered);
            view.Click(ui::kIdCancel);
        });
        EXPECT_EQ(device->sent.size(), 1u) << "Cancel sends nothing";
    }
    EXPECT_TRUE(platform.posted.empty());
}

TEST_F(RepeaterModeTest, OkChecksTheAddressAndEndsOnlyWhenTheDeviceAcceptsIt)
{
    // A "." time separator in the field must not reach the device.
    ui::SetMaskedEditSeparators(LocaleSeparators{'.', ',', '.', '/'});
    Answer("");
    Dlg dialog{platform, main};
    const int result = RunModal(dialog, [this](ui::Dialog&, ui::MemoryView& view) {
        // Eleven characters raise message 232 and send nothing. Appending "B" completes twelve,
        // and the next three OKs each send the same colon-form command. An unanswered command
        // gives 206, a refused one gives 207, and an accepted one ends the dialog with OK.
        view.Type(Dlg::kAddressEdit, "0011223344A");
        platform.ExpectDuring("OK with eleven characters", {ScriptedPlatform::Message(232)}, [&] { view.Click(ui::kIdOk); });
        view.Type(Dlg::kAddressEdit, "B");
        Answer("");
        platform.ExpectDuring("OK unanswered", {ScriptedPlatform::Message(206)}, [&] { view.Click(ui::kIdOk); });
        Answer("-ERR Invalid argument\r\n");
        platform.ExpectDuring("OK refused", {ScriptedPlatform::Message(207)}, [&] { view.Click(ui::kIdOk); });
        Answer("+OK\r\n");
        view.Click(ui::kIdOk);
    });
    EXPECT_EQ(result, ui::kIdOk);
    const std::vector<std::string> expected = {"station\r\n", "station 00:11:22:33:44:AB\r\n", "station 00:11:22:33:44:AB\r\n",
                                               "station 00:11:22:33:44:AB\r\n"};
    EXPECT_EQ(device->sent, expected);
    EXPECT_TRUE(platform.posted.empty()) << "a refused station is not a lost device";
}

}  // namespace
}  // namespace quarn

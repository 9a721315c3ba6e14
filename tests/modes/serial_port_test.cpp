// Serial Port Setup: the reply cut and the command built from the fields, the dialog on a
// scripted device, and a round trip against a simulated device.

#include "dialog_fixture.h"
#include "sim_devices.h"

#include "app/main_dlg.h"
#include "modes/serial_port_dlg.h"
#include "modes/serial_port_settings.h"
#include "net/command_channel.h"
#include "net/login.h"
#include "net/tcp_connection.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Dlg = CSerialPortDlg;
using testing::ScriptedPlatform;

// Checks the serial-port settings in three ways: ReadSerialPortReply and SerialPortCommand as
// plain functions over tables of cases, CSerialPortDlg against a scripted device through the
// DeviceDialogTest fixture, and a round trip in which one dialog writes over a TCP connection and
// a second dialog reads the values back from a simulated device. The dialog tests queue replies
// with Answer before the dialog opens. They drive the view inside the modal callback, then compare
// what the device was sent, the recorded command waits and what the platform posted.
TEST(SerialPortSettingsTest, TheReplyFillsTheFieldsItHolds)
{
    struct Case {
        const char* reply;
        SerialPortSettings expected;
    };
    // Default-constructed settings. The last case expects a reply that carries no words to leave
    // every field at these values.
    const SerialPortSettings initial;
    const Case cases[] = {
        {"+OK RS232 9600 7E2 xonoff\r\n", {"9600", "7 bit", "Even", "2 bit", "Xon/Xoff"}},
        {"+OK RS232 115200 8N1 none\r\n", {"115200", "8 bit", "None", "1 bit", "None"}},
        {"+OK RS232 4800 8M1 hardware\r\n", {"4800", "8 bit", "M", "1 bit", "Hardware"}},  // unknown parity kept as is
        {"+OK RS232 4800 8O1 rts\r\n", {"4800", "8 bit", "Odd", "1 bit", "Hardware"}},     // unknown flow: unchanged
        // A line end never enters a value, and missing words leave their fields alone.
        {"+OK RS232 19200\r\n", {"19200", "8 bit", "None", "1 bit", "Hardware"}},
        {"+OK RS232 2400 7\r\n", {"2400", "7 bit", "None", "1 bit", "Hardware"}},
        {"+OK\r\n", initial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Each case starts from fresh defaults, so a field the reply does not name shows its
        // default. For "+OK RS232 2400 7" only the baud rate and the data bits change, and None, 1
        // bit and Hardware remain.
        SerialPortSettings settings;
        ReadSerialPortReply(c.reply, settings);
        EXPECT_EQ(settings, c.expected);
    }
}

TEST(SerialPortSettingsTest, TheCommandAlwaysEndsItsLineOrIsNotBuilt)
{
    struct Case {
        SerialPortSettings settings;
        std::optional<std::string> command;
    };
    // Defaults build "rs232 115200 8N1 hardware". A flow text such as RTS/CTS, or an empty baud
    // rate, gives nullopt, so no command is built.
    const Case cases[] = {
        {{}, "rs232 115200 8N1 hardware\r\n"},
        {{"9600", "7 bit", "Odd", "2 bit", "Xon/Xoff"}, "rs232 9600 7O2 xonoff\r\n"},
        {{"1200", "5 bit", "M", "1 bit", "none"}, "rs232 1200 5M1 none\r\n"},  // flow text ignoring case
        {{"1200", "5 bit", "None", "1 bit", "RTS/CTS"}, std::nullopt},
        {{"", "8 bit", "None", "1 bit", "None"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The trace joins flow control and baud rate because the cases that build nothing differ
        // in those two fields.
        SCOPED_TRACE(c.settings.flowControl + "/" + c.settings.baudRate);
        EXPECT_EQ(SerialPortCommand(c.settings), c.command);
    }
}

class SerialPortDlgTest : public testing::DeviceDialogTest {
protected:
    Dlg dialog{platform, main};
};

TEST_F(SerialPortDlgTest, OpeningShowsTheDevicesSettingsAndOkWritesThem)
{
    // Replies are consumed in order: the first answers the read made on opening, and the second
    // answers the write made by OK.
    Answer({"+OK RS232 9600 7E2 xonoff\r\n", "+OK\r\n"});
    const int result = RunModal(dialog, [](ui::Dialog&, ui::MemoryView& view) {
        EXPECT_EQ(view.GetText(Dlg::kBaudRateCombo), "9600");
        EXPECT_EQ(view.ComboCurSel(Dlg::kDataBitsCombo), 2);
        EXPECT_EQ(view.GetText(Dlg::kParityCombo), "Even");
        EXPECT_EQ(view.GetText(Dlg::kStopBitsCombo), "2 bit");
        EXPECT_EQ(view.GetText(Dlg::kFlowControlCombo), "Xon/Xoff");
        // Parity index 1 changes Even to Odd, so the write reads 7O2 while every other field
        // echoes the reply.
        view.SelectCombo(Dlg::kParityCombo, 1);
        view.Click(ui::kIdOk);
    });
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_EQ(device->sent, (std::vector<std::string>{"rs232\r\n", "rs232 9600 7O2 xonoff\r\n"}));
    // The read and the write are both expected with a wait of 1.
    EXPECT_EQ(CommandWaits(), (std::vector<int>{1, 1}));
    // Both commands got a reply, so nothing is posted to the main window.
    EXPECT_TRUE(platform.posted.empty());
}

TEST_F(SerialPortDlgTest, FailuresSayTheirMessageAndNeverPost)
{
    // No answer to the read: the initial values; a refused set still ends with OK.
    Answer({"", "-ERR\r\n"});
    // The view script is registered first and DoModal is called directly, so the two expected
    // messages can be queued before the dialog runs.
    platform.ExpectModal(Dlg::kTemplate, [](ui::Dialog&, ui::MemoryView& view) {
        EXPECT_EQ(view.GetText(Dlg::kBaudRateCombo), "115200");
        EXPECT_EQ(view.GetText(Dlg::kFlowControlCombo), "Hardware");
        view.Click(ui::kIdOk);
    });
    // One expected message for each failure: first the silent read, then the refused set.
    platform.ExpectMessage(233).ExpectMessage(210);
    const int result = dialog.DoModal(&main);
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_EQ(device->sent.back(), "rs232 115200 8N1 hardware\r\n");
    EXPECT_TRUE(platform.posted.empty());
}

TEST_F(SerialPortDlgTest, AFlowTextWithoutADeviceWordIsRefusedAndTheDialogStaysOpen)
{
    Answer("+OK RS232 9600 8N1 none\r\n");
    const int result = RunModal(dialog, [this](ui::Dialog&, ui::MemoryView& view) {
        // "RTS" is a flow text that builds no command, like RTS/CTS in the command table.
        view.Type(Dlg::kFlowControlCombo, "RTS");
        // Message 210 must appear during this click. Afterwards only the opening read has been
        // sent and the dialog is still running, so Cancel can end it.
        platform.ExpectDuring("OK with flow RTS", {ScriptedPlatform::Message(210)}, [&] { view.Click(ui::kIdOk); });
        EXPECT_EQ(device->sent.size(), 1u) << "nothing sent";
        view.Click(ui::kIdCancel);
    });
    EXPECT_EQ(result, ui::kIdCancel);
}

TEST(SerialPortRoundTrip, TheSimulatedDeviceKeepsWhatOkWrote)
{
    testing::SimulatedDevices devices{1, 61, "Quarn-Serial-"};
    testing::ScriptedPlatform platform;
    CMainDlg main{platform};
    // A TCP connection to the first simulated device, logged in before either dialog uses the
    // channel.
    main.SetConnection(TcpConnection::Connect(devices.Address(0), devices.ControlPort(0)));
    ASSERT_EQ(DoLogin(main.Channel(), "admin", testing::kSimPassword), LoginOutcome::Accepted);

    CSerialPortDlg first{platform, main};
    platform.ExpectModal(Dlg::kTemplate, [](ui::Dialog&, ui::MemoryView& view) {
        view.SelectCombo(Dlg::kBaudRateCombo, 3);     // 9600
        view.SelectCombo(Dlg::kParityCombo, 2);       // Even
        view.SelectCombo(Dlg::kFlowControlCombo, 0);  // None
        view.Click(ui::kIdOk);
    });
    EXPECT_EQ(first.DoModal(&main), ui::kIdOk);

    // A second, fresh dialog reads the device again. Matching texts therefore show that the device
    // stored the first dialog's write, not that one dialog object kept its fields.
    CSerialPortDlg second{platform, main};
    platform.ExpectModal(Dlg::kTemplate, [](ui::Dialog&, ui::MemoryView& view) {
        EXPECT_EQ(view.GetText(Dlg::kBaudRateCombo), "9600");
        EXPECT_EQ(view.GetText(Dlg::kParityCombo), "Even");
        EXPECT_EQ(view.GetText(Dlg::kFlowControlCombo), "None");
        view.Click(ui::kIdCancel);
    });
    EXPECT_EQ(second.DoModal(&main), ui::kIdCancel);
}

}  // namespace
}  // namespace quarn

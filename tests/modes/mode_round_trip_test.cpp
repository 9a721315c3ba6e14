// The mode dialogs against a simulated device on loopback: every change is read back by
// opening the dialog again.
#include "connect_script.h"
#include "dialog_fixture.h"
#include "sim_devices.h"

#include "app/search_dlg.h"
#include "modes/add_device_dlg.h"
#include "modes/add_server_dlg.h"
#include "modes/client_mode_dlg.h"
#include "modes/client_setting_dlg.h"
#include "modes/modify_device_dlg.h"
#include "modes/modify_server_dlg.h"
#include "modes/server_mode_dlg.h"
#include "modes/vertex_mode_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Each test opens a mode dialog, changes something and then opens the dialog again, so every
// expectation on a reopened dialog checks what the simulated device kept rather than what the
// dialog held in memory.
class ModeRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Discovery is aimed at the loopback broadcast address and the simulator's discovery port,
        // so the search dialog can only find the simulated device.
        main.m_searchDlg.SetBroadcastDestination("127.255.255.255", devices.DiscoveryPort());
        // The search dialog is shown from inside Open, so its script must be registered before
        // Open. The script connects by address to device 0 with the simulator's password.
        platform.ExpectModal(CSearchDlg::kTemplate, testing::ConnectByAddress(platform, devices.Address(0),
                                                                              devices.ControlPort(0), testing::kSimPassword));
        platform.Open(main);
        // Every test talks to the device, so a failed connection stops the test here instead of
        // producing a long list of unrelated failures.
        ASSERT_TRUE(main.HasConnection());
    }

    // Shows dialog; act drives it, Escape closes it when act did not.
    void Show(ui::Dialog& dialog, const std::function<void(ui::MemoryView&)>& act)
    {
        // The script is registered before DoModal because the platform runs it when DoModal shows
        // this template. Unlike the fixture's Show, this version expects no opening messages and
        // discards the result.
        platform.ExpectModal(dialog.TemplateId(), [act](ui::Dialog& shown, ui::MemoryView& view) {
            act(view);
            if (!shown.Ended()) view.PressEscape();
        });
        dialog.DoModal(&main);
        // Also checks expectations registered inside act, such as nested modals and messages, so
        // an Add or Modify dialog that never opened fails the test.
        platform.VerifyAllMet();
    }

    // ListCount is read on each pass, so the loop follows the list as it stands. Only the first
    // three columns are collected.
    static Table Rows(const ui::View& view, int listId)
    {
        Table rows;
        for (int row = 0; row < view.ListCount(listId); ++row) {
            rows.push_back(
                {view.ListItemText(listId, row, 0), view.ListItemText(listId, row, 1), view.ListItemText(listId, row, 2)});
        }
        return rows;
    }

    testing::SimulatedDevices devices{1, 91, "Quarn-Modes-"};
    testing::DialogPlatform platform;
    // main is built on platform, so platform must be declared above it.
    CMainDlg main{platform};
};

TEST_F(ModeRoundTripTest, BindingsAreAddedModifiedAndDeleted)
{
    CServerModeDlg dialog{platform, main};
    Show(dialog, [&](ui::MemoryView& view) {
        EXPECT_EQ(view.ListCount(CServerModeDlg::kDeviceList), 0);
        platform.ExpectModal(CAddDeviceDlg::kTemplate, [](ui::Dialog&, ui::MemoryView& add) {
            add.Click(CAddDeviceDlg::kAddressRadio);
            add.Type(CAddDeviceDlg::kAddressEdit, "000B24123456");
            add.Type(CAddDeviceDlg::kPortEdit, "2000");
            add.Click(ui::kIdOk);
        });
        view.Click(CServerModeDlg::kAddButton);
        platform.ExpectModal(CAddDeviceDlg::kTemplate, [](ui::Dialog&, ui::MemoryView& add) {
            add.Click(CAddDeviceDlg::kNameRadio);
            add.Type(CAddDeviceDlg::kNameEdit, "Phone");
            add.Type(CAddDeviceDlg::kPortEdit, "2001");
            add.Click(ui::kIdOk);
        });
        view.Click(CServerModeDlg::kAddButton);
    });
    Show(dialog, [&](ui::MemoryView& view) {
        // Each row is index, name or address, and port. The name entry keeps the text exactly as
        // typed.
        EXPECT_EQ(Rows(view, CServerModeDlg::kDeviceList), (Table{{"0", "00:0B:24:12:34:56", "2000"}, {"1", "Phone", "2001"}}));
        view.SelectListRow(CServerModeDlg::kDeviceList, 1);
        platform.ExpectModal(CModifyDeviceDlg::kTemplate, [](ui::Dialog&, ui::MemoryView& modify) {
            modify.Type(CModifyDeviceDlg::kNameOrAddressEdit, "Tab");
            modify.Type(CModifyDeviceDlg::kPortEdit, "2002");
            modify.Click(ui::kIdOk);
        });
        view.Click(CServerModeDlg::kModifyButton);
        view.SelectListRow(CServerModeDlg::kDeviceList, 0);
        view.Click(CServerModeDlg::kDeleteButton);
    });
    Show(dialog, [&](ui::MemoryView& view) {
        EXPECT_EQ(Rows(view, CServerModeDlg::kDeviceList), (Table{{"0", "Tab", "2002"}}));
        view.Type(CServerModeDlg::kDefaultPortEdit, "1234");
        view.Click(CServerModeDlg::kApplyButton);
    });
    Show(dialog, [&](ui::MemoryView& view) { EXPECT_EQ(view.GetText(CServerModeDlg::kDefaultPortEdit), "1234"); });
}

TEST_F(ModeRoundTripTest, ServerEntriesAndTheHostAreChanged)
{
    CClientSettingDlg setting{platform, main};
    Show(setting, [](ui::MemoryView& view) {
        view.IpSetAddress(CClientSettingDlg::kHostAddress, {127, 0, 0, 9});
        view.Type(CClientSettingDlg::kHostPortEdit, "40001");
        view.Click(ui::kIdOk);
    });
    CClientModeDlg dialog{platform, main};
    Show(dialog, [&](ui::MemoryView& view) {
        Octets host{};
        view.IpGetAddress(CClientModeDlg::kHostAddress, host);
        EXPECT_EQ(host, (Octets{127, 0, 0, 9}));
        EXPECT_EQ(view.GetText(CClientModeDlg::kHostPortEdit), "40001");
        platform.ExpectModal(CAddServerDlg::kTemplate, [](ui::Dialog&, ui::MemoryView& add) {
            add.Click(CAddServerDlg::kNameRadio);
            add.Type(CAddServerDlg::kNameEdit, "Phone");
            add.IpSetAddress(CAddServerDlg::kServerAddress, {127, 0, 0, 2});
            add.Type(CAddServerDlg::kPortEdit, "4001");
            add.Click(ui::kIdOk);
        });
        view.Click(CClientModeDlg::kAddButton);
        // The device answers the interval as a number: "03000" is not confirmed.
        view.Type(CClientModeDlg::kIntervalEdit, "03000");
        platform.ExpectMessage(170);
        view.Click(CClientModeDlg::kApplyButton);
    });
    Show(dialog, [&](ui::MemoryView& view) {
        EXPECT_EQ(Rows(view, CClientModeDlg::kServerList), (Table{{"0", "Phone", "127.0.0.2:4001"}}));
        EXPECT_EQ(view.GetText(CClientModeDlg::kIntervalEdit), "3000");
        view.SelectListRow(CClientModeDlg::kServerList, 0);
        platform.ExpectModal(CModifyServerDlg::kTemplate, [](ui::Dialog&, ui::MemoryView& modify) {
            modify.Type(CModifyServerDlg::kPortEdit, "40002");
            modify.Click(ui::kIdOk);
        });
        view.Click(CClientModeDlg::kModifyButton);
    });
    Show(dialog, [&](ui::MemoryView& view) {
        EXPECT_EQ(Rows(view, CClientModeDlg::kServerList), (Table{{"0", "Phone", "127.0.0.2:40002"}}));
        view.SelectListRow(CClientModeDlg::kServerList, 0);
        view.Click(CClientModeDlg::kDeleteButton);
    });
    Show(dialog, [&](ui::MemoryView& view) { EXPECT_EQ(view.ListCount(CClientModeDlg::kServerList), 0); });
    // The simulator's log of the commands device 0 received must contain a delete naming the
    // entry, "DelServ Phone".
    const std::vector<std::string> received = devices.simulator.ReceivedCommands(0);
    EXPECT_NE(std::find(received.begin(), received.end(), "DelServ Phone"), received.end());
}

TEST_F(ModeRoundTripTest, TheVertexPortIsChanged)
{
    CVertexModeDlg dialog{platform, main};
    Show(dialog, [&](ui::MemoryView& view) {
        view.Type(CVertexModeDlg::kPortEdit, "2000");
        view.Click(CVertexModeDlg::kApplyButton);
        // Apply ends this dialog by itself, so Show's Escape is not pressed.
        EXPECT_TRUE(dialog.Ended());
    });
    Show(dialog, [](ui::MemoryView& view) { EXPECT_EQ(view.GetText(CVertexModeDlg::kPortEdit), "2000"); });
}

}  // namespace
}  // namespace quarn

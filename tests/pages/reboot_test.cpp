// The reboot against a simulated device on loopback: the wait window through the frozen
// wait, the reconnection by the clock, and the login that follows.
#include "connect_script.h"
#include "dialog_fixture.h"
#include "sim_devices.h"

#include "app/login_dlg.h"
#include "session/messages.h"
#include "app/search_dlg.h"
#include "pages/info_page.h"
#include "support/silent_listener.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace quarn {
namespace {

using namespace std::chrono_literals;
using testing::DialogPlatform;

// A platform on which, when asked, every failed connect attempt takes one virtual second
// (the clock moves on as the window repaints after the attempt), and which notes the
// clock when message 181 appears.
class RebootPlatform : public DialogPlatform {
public:
    std::chrono::milliseconds Now() const override { return DialogPlatform::Now() + 1000ms * attempts; }
    void KeepPainting() override
    {
        if (attemptTakesASecond) ++attempts;
    }
    int MessageBox(ui::Dialog* owner, int stringId, ui::MessageButtons buttons = ui::MessageButtons::Ok) override
    {
        if (stringId == 181) rebootFailedAt = Now();
        return DialogPlatform::MessageBox(owner, stringId, buttons);
    }

    bool attemptTakesASecond = false;
    int attempts = 0;
    std::optional<std::chrono::milliseconds> rebootFailedAt;
};

class RebootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.m_searchDlg.SetBroadcastDestination("127.255.255.255", simulator.DiscoveryPort());

        // The operator types the device's address and logs in.
        platform.ExpectModal(CSearchDlg::kTemplate,
                             testing::ConnectByAddress(platform, "127.0.0.44", simulator.ControlPort(0), "s3cret"));
        platform.Open(main);
        ASSERT_TRUE(main.HasConnection());
        platform.ViewOf(main.m_tabCtrl.Info()).ShowWindow(true);
    }

    void SetPause(int milliseconds)
    {
        simulator.WithDeviceState(0, [milliseconds](sim::DeviceState& state) {
            state.settings["info.reboot_pause_ms"] = std::to_string(milliseconds);
        });
    }

    long Count(const std::string& command) const
    {
        const std::vector<std::string> received = simulator.ReceivedCommands(0);
        return std::count(received.begin(), received.end(), command);
    }

    RebootPlatform platform;
    testing::SimulatedDevices devices{1, 44, "Quarn-Reboot"};
    sim::Simulator& simulator = devices.simulator;
    CMainDlg main{platform};
};

TEST_F(RebootTest, TheDeviceComesBackAndTheWindowLogsInAgain)
{
    CInfoPage& page = main.m_tabCtrl.Info();
    SetPause(300);
    platform.clock = DialogPlatform::Clock::PlusRealTime;
    bool waitWindowShown = false;
    platform.onSleep = [&] {
        const CRebootWaitDlg* wait = page.RebootWaitWindow();
        ASSERT_NE(wait, nullptr);
        const ui::MemoryView& view = platform.ViewOf(*wait);
        waitWindowShown = view.IsWindowVisible() && view.AnimationPlaying(CRebootWaitDlg::kAnimation);
        EXPECT_FALSE(main.HasConnection()) << "the old connection is gone during the wait";
    };
    platform.ViewOf(page).Click(CInfoPage::kRebootButton);

    EXPECT_TRUE(waitWindowShown);
    EXPECT_EQ(platform.Sleeps(), std::vector<std::chrono::milliseconds>{15000ms});
    EXPECT_EQ(page.RebootWaitWindow(), nullptr) << "the wait window is gone once connected";
    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{WM_APP_RELOGIN});
    ASSERT_TRUE(main.HasConnection());

    platform.RunPosted();
    EXPECT_FALSE(main.Ended());
    EXPECT_EQ(Count("User admin"), 2) << "logged in again on the new connection";
    EXPECT_EQ(simulator.OpenConnections(0), 1);
    EXPECT_EQ(main.GetConsole().Text().rfind("User admin\r\n", 0), 0u) << "the console was cleared first";
}

TEST_F(RebootTest, ADeviceThatNeverReturnsIsGivenUpAfterFifteenSeconds)
{
    CInfoPage& page = main.m_tabCtrl.Info();
    SetPause(60000);
    platform.attemptTakesASecond = true;
    platform.ExpectMessage(181);
    const std::chrono::milliseconds clicked = platform.Now();
    platform.ViewOf(page).Click(CInfoPage::kRebootButton);

    ASSERT_TRUE(platform.rebootFailedAt);
    EXPECT_EQ(*platform.rebootFailedAt - clicked, 30000ms) << "the 15 s pause, then 15 s of attempts";
    EXPECT_EQ(platform.attempts, 15) << "one attempt a second until 15 s have passed";

    EXPECT_EQ(page.RebootWaitWindow(), nullptr);
    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{WM_APP_TIMEOUT});
    EXPECT_EQ(Count("Reboot"), 1);
    EXPECT_EQ(simulator.OpenConnections(0), 0);
}

TEST_F(RebootTest, AnAddressThatNeverAnswersIsGivenUpWithinWhatIsLeftOfTheLimit)
{
    CInfoPage& page = main.m_tabCtrl.Info();
    // After the reboot the device's address drops every connection attempt.
    testing::SilentListener silent("127.0.0.45");
    ASSERT_TRUE(silent.StaysSilentFor(50));
    main.m_searchDlg.m_strIpText = silent.Address();
    main.m_searchDlg.m_nControlPort = silent.Port();
    // Every reading of the clock moves it on by all but 200 ms of the limit: the first
    // attempt has 200 ms left, the next none.
    platform.clock = DialogPlatform::Clock::StepPerReading;
    platform.step = CInfoPage::kReconnectLimit - 200ms;
    platform.ExpectMessage(181);

    const auto start = std::chrono::steady_clock::now();
    platform.ViewOf(page).Click(CInfoPage::kRebootButton);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_GE(took, 200ms) << "the first attempt had the time that was left";
    EXPECT_LT(took, 1500ms) << "no attempt waited longer than the time left";
    EXPECT_EQ(page.RebootWaitWindow(), nullptr);
    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{WM_APP_TIMEOUT});
}

}  // namespace
}  // namespace quarn

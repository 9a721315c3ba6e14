// The device step every page and dialog uses, the connection generation of the device
// session, and the bound on rows a list reply fills.

#include "dialog_fixture.h"

#include "pages/bluetooth_page.h"
#include "session/device_dialog.h"
#include "session/messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quarn {
namespace {

using testing::ScriptedPlatform;

class StepDlg final : public CDeviceDlg {
public:
    StepDlg(ui::Platform& platform, DeviceSession& session) : CDeviceDlg(CBluetoothPage::kTemplate, platform, session) {}
    using CDeviceDlg::Step;
};

class DeviceStepTest : public testing::DeviceDialogTest {
protected:
    StepDlg dialog{platform, main};
};

TEST_F(DeviceStepTest, SilenceAndFailureShowTheStepsMessagesAndOnlySilencePosts)
{
    // Each case pairs a reply and a ReplyTest with whether the step posts on silence, the messages
    // it must raise, and whether Step hands the reply back.
    struct Case {
        const char* name;
        std::string reply;
        ReplyTest test;
        bool posts;
        std::vector<ScriptedPlatform::Raised> raised;
        bool passes;
    };
    // Reading across the cases: an empty reply raises the fourth DeviceStep argument (108), with
    // or without posting. A refusal, or a reply that fails its test, raises the fifth (109). "+OK
    // bound\r\n" fails TrimmedIsOk but passes TrimmedStartsWithOk and comes back unchanged.
    const Case cases[] = {
        {"silence", "", ReplyTest::TrimmedIsOk, true, {ScriptedPlatform::Message(108)}, false},
        {"silence without posting", "", ReplyTest::TrimmedIsOk, false, {ScriptedPlatform::Message(108)}, false},
        {"refused", "-ERR\r\n", ReplyTest::ContainsOk, true, {ScriptedPlatform::Message(109)}, false},
        {"extra text fails the exact test",
         "+OK bound\r\n",
         ReplyTest::TrimmedIsOk,
         true,
         {ScriptedPlatform::Message(109)},
         false},
        {"extra text passes the prefix test", "+OK bound\r\n", ReplyTest::TrimmedStartsWithOk, true, {}, true},
    };
    for (const Case& c : cases) {
        // Posts are cleared for each case, so the check below sees only what this case's step
        // posted.
        platform.posted.clear();
        Answer(c.reply);
        std::optional<std::string> reply;
        platform.ExpectDuring(c.name, c.raised, [&] {
            // The arguments are the command, a wait of 10 (checked through CommandWaits at the
            // end), the reply test, the silence message and the failure message.
            DeviceStep step{"Bind 00:11:22:33:44:55 9000\r\n", 10, c.test, 108, 109};
            // WithoutPosting keeps the silence message but drops the WM_APP_TIMEOUT post, as the
            // second case shows.
            if (!c.posts) step.WithoutPosting();
            reply = dialog.Step(step);
        });
        EXPECT_EQ(reply.has_value(), c.passes) << c.name;
        if (c.passes) {
            EXPECT_EQ(*reply, c.reply) << c.name;
        }
        // Only a silent reply to a posting step leaves exactly one WM_APP_TIMEOUT on main. The
        // refusal and the failed test post nothing.
        const bool posted = platform.PostedTo(main) == std::vector<int>{WM_APP_TIMEOUT};
        EXPECT_EQ(posted, c.reply.empty() && c.posts) << c.name;
    }
    // Five cases each sent one command, and each waited 10.
    EXPECT_EQ(CommandWaits(), (std::vector<int>(5, 10)));
}

TEST_F(DeviceStepTest, AStepWithoutAFailureTextShowsNothingOnARefusal)
{
    Answer("-ERR\r\n");
    platform.ExpectDuring("a refused log", {}, [&] {
        // A failure message of 0 means a refused step raises nothing, yet Step still returns no
        // reply.
        EXPECT_FALSE(dialog.Step({"log\r\n", 10, ReplyTest::ContainsOk, 186, 0}));
    });
}

TEST_F(DeviceStepTest, EveryNewConnectionRaisesTheGeneration)
{
    const unsigned first = main.ConnectionGeneration();
    // Only replacing or creating a connection raises the generation, by one each time.
    main.SetConnection(std::make_unique<testing::ScriptedConnection>());
    EXPECT_EQ(main.ConnectionGeneration(), first + 1);
    main.CloseConnection();
    EXPECT_EQ(main.ConnectionGeneration(), first + 1) << "closing alone replaces nothing";
    ASSERT_TRUE(main.CreateConnection());
    EXPECT_EQ(main.ConnectionGeneration(), first + 2);
}

class RowBoundTest : public testing::DeviceDialogTest {
protected:
    CBluetoothPage page{platform, main};
};

TEST_F(RowBoundTest, AListReplyFillsAtMostTheBoundAndSaysHowManyWereDropped)
{
    // The view must be realised before the load so that the list control exists to be filled.
    ui::MemoryView& view = Realise(page);
    std::string stat;
    // There are three rows more than the bound, so exactly 3 must be dropped.
    for (std::size_t i = 0; i < kMostListRows + 3; ++i) stat += std::to_string(i) + "|00:11:22:33:44:55|1|2|0|0\r\n";
    stat += "+OK\r\n";
    // LoadFromDevice uses one queued answer per command in the order it sends them. The list reply
    // is the seventh.
    Answer(
        {"+OK Quarn\r\n", "+OK MaxDT 7\r\n", "+OK LinkTimeout: 20 sec\r\n", "+OK noscan\r\n", "+OK low\r\n", "+OK on\r\n", stat});
    page.LoadFromDevice();
    EXPECT_EQ(view.ListCount(CBluetoothPage::kLocalDevicesList), static_cast<int>(kMostListRows));
    // The console sentence names 10000, so this check and the row count above agree only while
    // kMostListRows is that number.
    EXPECT_NE(main.GetConsole().Text().find("3 more rows were not shown: a list holds at most 10000 rows."), std::string::npos);
}

}  // namespace
}  // namespace quarn

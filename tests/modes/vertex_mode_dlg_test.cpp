// The Vertex Mode dialog against a scripted device: the opening's read, Apply with its
// exact answer, Refresh and Cancel.
#include "mode_dialog_fixture.h"

#include "modes/vertex_mode_dlg.h"
#include "session/messages.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Dlg = CVertexModeDlg;

// Each test gets one dialog built on the fixture's platform and main window, and every Open call
// reuses that same dialog.
class VertexModeTest : public testing::ModeDialogTest {
protected:
    // Opens on port 1001 and maximum 7, forgets the opening's traffic, then acts.
    int Open(const std::function<void(ui::MemoryView&)>& act)
    {
        // The dialog reads the device when it opens, so the answer is scripted before Show. Port
        // 1001 and maximum 7 give the tests a known start, which is why a later Apply sends
        // "Vertex <port> 7".
        Answer("+OK PORT 1001 MAX 7\r\n");
        return Show(dialog, {}, [&](ui::MemoryView& view) {
            // Clearing the recorded traffic here means that the checks after Open see only what
            // the action caused, not the opening's "Vertex" command.
            Forget();
            act(view);
        });
    }

    Dlg dialog{platform, main};
};

TEST_F(VertexModeTest, OpeningReadsThePortAndTheMaximum)
{
    // Before any opening the maximum already holds "1". A failed read leaves it at that value.
    EXPECT_EQ(dialog.m_strMaxConnections, "1");
    struct Case {
        std::string reply;
        int message;  // 0: none
        std::string port, maximum;
        bool posts;
    };
    // A full answer fills both fields, and a short "PORT 30" fills only the port. Silence keeps
    // both fields, raises message 227 and posts the time-out. "-ERR" keeps both fields and raises
    // 228 without posting.
    const Case cases[] = {
        {"+OK PORT 1001 MAX 1\r\n", 0, "1001", "1", false},
        {"+OK PORT 2002 MAX 7\r\n", 0, "2002", "7", false},
        {"+OK PORT 30\r\n", 0, "30", "", false},  // a short answer gives what it holds
        {"", 227, "kept", "1", true},
        {"-ERR\r\n", 228, "kept", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reply \"" + c.reply + "\"");
        // Each case uses a fresh dialog whose port is preset to "kept", so a failed read shows
        // what the dialog leaves untouched.
        Dlg fresh{platform, main};
        fresh.m_strPort = "kept";
        // This drops the previous case's traffic, so the sent list holds just this opening's bare
        // "Vertex" command, waited on with time-out 10.
        Forget();
        Answer(c.reply);
        Show(fresh, c.message == 0 ? std::vector<int>{} : std::vector<int>{c.message}, [&](ui::MemoryView& view) {
            EXPECT_EQ(view.GetText(Dlg::kPortEdit), c.port);
            EXPECT_EQ(view.GetText(Dlg::kMaxConnectionsEdit), c.maximum);
            // Whatever the reply, the maximum edit stays disabled and the port edit takes at most
            // 4 characters.
            EXPECT_FALSE(view.IsEnabled(Dlg::kMaxConnectionsEdit));
            EXPECT_EQ(view.LimitText(Dlg::kPortEdit), 4);
        });
        EXPECT_EQ(device->sent, (std::vector<std::string>{"Vertex\r\n"}));
        EXPECT_EQ(CommandWaits(), (std::vector<int>{10}));
        EXPECT_EQ(Posted(), c.posts ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
    }
}

TEST_F(VertexModeTest, ApplySendsTheNewPortAndNeedsItsExactAnswer)
{
    struct Case {
        std::string port;
        std::string reply;
        int message;  // 0: the dialog closes with OK
        bool posts;
    };
    // Only an answer echoing both the new port and the maximum 7 closes the dialog. "MAX 1" or a
    // bare "+OK" gives 231, and silence gives 230 plus the time-out post.
    const Case cases[] = {
        {"2000", "+OK PORT 2000 MAX 7\r\n", 0, false},
        {"2000", "+OK PORT 2000 MAX 1\r\n", 231, false},
        {"2000", "+OK\r\n", 231, false},
        {"2000", "", 230, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reply \"" + c.reply + "\"");
        const int result = Open([&](ui::MemoryView& view) {
            view.Type(Dlg::kPortEdit, c.port);
            Answer(c.reply);
            // The message is expected before the click, and VerifyAllMet then confirms the click
            // raised it.
            if (c.message != 0) platform.ExpectMessage(c.message);
            view.Click(Dlg::kApplyButton);
            platform.VerifyAllMet();
            // On a refused answer the dialog stays open, keeps the typed port and ends with
            // kIdCancel.
            EXPECT_EQ(dialog.Ended(), c.message == 0);
            if (c.message != 0) {
                EXPECT_EQ(view.GetText(Dlg::kPortEdit), c.port);
            }
        });
        EXPECT_EQ(result, c.message == 0 ? ui::kIdOk : ui::kIdCancel);
        EXPECT_EQ(device->sent, (std::vector<std::string>{"Vertex " + c.port + " 7\r\n"}));
        EXPECT_EQ(CommandWaits(), (std::vector<int>{10}));
        EXPECT_EQ(Posted(), c.posts ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
    }
}

TEST_F(VertexModeTest, ApplyWithTheSamePortClosesWithoutTrafficAndAnEmptyOneIsRefused)
{
    // Applying an unchanged port closes with OK and sends nothing.
    EXPECT_EQ(Open([](ui::MemoryView& view) { view.Click(Dlg::kApplyButton); }), ui::kIdOk);
    EXPECT_TRUE(device->sent.empty());
    Open([&](ui::MemoryView& view) {
        // An empty port raises 229 and leaves the dialog open with no command sent.
        view.Type(Dlg::kPortEdit, "");
        platform.ExpectMessage(229);
        view.Click(Dlg::kApplyButton);
        EXPECT_FALSE(dialog.Ended());
    });
    EXPECT_TRUE(device->sent.empty());
}

TEST_F(VertexModeTest, RefreshRestoresThePortAndSetsTheMaximumToOne)
{
    Open([&](ui::MemoryView& view) {
        view.Type(Dlg::kPortEdit, "2000");
        // Refresh puts back the port read at opening and sets the maximum to "1". The Apply that
        // follows therefore sends "Vertex 2000 1" rather than maximum 7.
        view.Click(Dlg::kRefreshButton);
        EXPECT_EQ(view.GetText(Dlg::kPortEdit), "1001");
        EXPECT_EQ(view.GetText(Dlg::kMaxConnectionsEdit), "1");
        view.Type(Dlg::kPortEdit, "2000");
        Answer("+OK PORT 2000 MAX 1\r\n");
        view.Click(Dlg::kApplyButton);
    });
    EXPECT_EQ(device->sent, (std::vector<std::string>{"Vertex 2000 1\r\n"}));
}

TEST_F(VertexModeTest, CancelAndEnterSendNothing)
{
    EXPECT_EQ(Open([](ui::MemoryView& view) { view.Click(Dlg::kCancelButton); }), ui::kIdCancel);
    // Enter ends with OK, and since the port is unchanged nothing is sent.
    EXPECT_EQ(Open([](ui::MemoryView& view) { view.PressEnter(); }), ui::kIdOk);
    EXPECT_TRUE(device->sent.empty());
}

}  // namespace
}  // namespace quarn

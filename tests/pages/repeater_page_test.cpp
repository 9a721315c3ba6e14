// The Repeater page against a scripted device: the command-list gate, the failure
// message, and the topology tree as the view shows it.
#include "dialog_fixture.h"

#include "pages/repeater_page.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

using Page = CRepeaterPage;
using testing::DeviceDialogTest;
using testing::ScriptedPlatform;

class RepeaterPageTest : public DeviceDialogTest {
protected:
    RepeaterPageTest() : page(main.m_tabCtrl.Repeater()), view(Realise(page)) {}

    // The device's command list, as "help" gives it.
    void CommandList(const std::string& words)
    {
        // The help reply lists the command words on one line and ends with +OK. The traffic is
        // then cleared so tests see only the page's own commands.
        Answer(words + "\r\n+OK\r\n");
        main.LoadCommandList();
        device->sent.clear();
        device->waits.clear();
    }

    // The tree as text: depth, text, image, "+" when expanded.
    std::vector<std::string> Outline() const
    {
        std::vector<std::string> lines;
        // Walks the tree depth first from the root, indenting two spaces per level; the image
        // index goes in brackets and "+" marks an expanded item.
        const std::function<void(ui::TreeItem, int)> walk = [&](ui::TreeItem parent, int depth) {
            for (const ui::TreeItem item : view.TreeChildren(Page::kTopologyTree, parent)) {
                lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + view.TreeText(Page::kTopologyTree, item) +
                                " [" + std::to_string(view.TreeItemImage(Page::kTopologyTree, item)) + "]" +
                                (view.TreeExpanded(Page::kTopologyTree, item) ? " +" : ""));
                walk(item, depth + 1);
            }
        };
        walk(ui::TreeItem{}, 0);
        return lines;
    }

    Page& page;
    ui::MemoryView& view;
};

TEST_F(RepeaterPageTest, CreationGivesTheTreeItsTwoPictures)
{
    EXPECT_EQ(view.TreeImages(Page::kTopologyTree), (std::vector<std::string>{"repeater-node", "device"}));
    EXPECT_TRUE(device->sent.empty());
}

TEST_F(RepeaterPageTest, LoadBuildsTheTreeInReplyOrder)
{
    // Because REPEATER is in the list, a load sends "repeater" with a wait of 1.
    CommandList("HELP LIST REPEATER VER");
    // "D:" lines are devices and "R:" lines repeaters, both starting with the parent's name. A
    // parent named by no line becomes a root showing its bare name with image 0. The outline lists
    // Rep-A above Phone although Phone came first in the reply.
    Answer("D:Hall|Phone|00:01\r\nR:Hall|Rep-A|1|00:0A\r\nD:Rep-A|Sensor|00:02\r\n+OK\r\n");
    page.LoadFromDevice();
    EXPECT_EQ(device->sent, std::vector<std::string>{"repeater\r\n"});
    EXPECT_EQ(CommandWaits(), std::vector<int>{1});
    EXPECT_EQ(Outline(), (std::vector<std::string>{
                             "Hall [0] +",
                             "  Rep-A ( 00:0A ) [0] +",
                             "    Sensor ( 00:02 ) [1]",
                             "  Phone ( 00:01 ) [1]",
                         }));

    // Every refresh starts from nothing: a parent of an earlier reply is made anew.
    Answer("D:Rep-A|Printer|00:03\r\n+OK\r\n");
    view.Click(Page::kRefreshButton);
    // The old tree is gone, so Rep-A, now named only as a parent, is rebuilt as a bare root.
    EXPECT_EQ(Outline(), (std::vector<std::string>{"Rep-A [0] +", "  Printer ( 00:03 ) [1]"}));

    // A reply that starts with +OK empties the tree; the line after it is never shown.
    Answer("+OK\r\nD:X|Y|Z\r\n");
    view.Click(Page::kRefreshButton);
    EXPECT_TRUE(Outline().empty());
}

TEST_F(RepeaterPageTest, SilenceOrARefusalKeepsTheTree)
{
    CommandList("HELP REPEATER");
    Answer("D:Hall|Phone|00:01\r\n+OK\r\n");
    page.LoadFromDevice();
    // Silence, a refusal, and device lines that end in a refusal each raise 209 and leave the
    // earlier tree as it was.
    for (const char* reply : {"", "-ERR\r\n", "D:Hall|Meter|00:02\r\n-ERR busy\r\n"}) {
        Answer(reply);
        platform.ExpectDuring(std::string("repeater answered \"") + reply + "\"", {ScriptedPlatform::Message(209)},
                              [&] { view.Click(Page::kRefreshButton); });
        EXPECT_EQ(Outline(), (std::vector<std::string>{"Hall [0] +", "  Phone ( 00:01 ) [1]"}));
    }
    EXPECT_TRUE(platform.PostedTo(main).empty()) << "no time-out is posted";
}

TEST_F(RepeaterPageTest, WithoutTheCommandRefreshIsDisabledForTheRun)
{
    CommandList("HELP LIST VER");
    // Without REPEATER in the list, a load sends nothing and Refresh is disabled.
    page.LoadFromDevice();
    EXPECT_TRUE(device->sent.empty());
    EXPECT_FALSE(view.IsEnabled(Page::kRefreshButton));

    // A later device that has the command: the tab still refreshes, the button stays off.
    CommandList("HELP REPEATER");
    Answer("D:Hall|Phone|00:01\r\n+OK\r\n");
    page.LoadFromDevice();
    EXPECT_EQ(device->sent, std::vector<std::string>{"repeater\r\n"});
    EXPECT_EQ(Outline().size(), 2u);
    // The page loads again for the new device, but the disabled button is never enabled again.
    EXPECT_FALSE(view.IsEnabled(Page::kRefreshButton));
}

}  // namespace
}  // namespace quarn

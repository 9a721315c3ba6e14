#include "pages/repeater_page.h"

#include "ui/images.h"

namespace quarn {

namespace {

constexpr int kRepeaterTimeout = 1;
constexpr int kLoadFailedText = 209;

}  // namespace

CRepeaterPage::CRepeaterPage(ui::Platform& platform, DeviceSession& session) : CDevicePage(kTemplate, platform, session)
{
    BindClick(kRefreshButton, [this] { OnRefresh(); });
}

bool CRepeaterPage::OnInitDialog()
{
    CDevicePage::OnInitDialog();
    GetView().TreeSetImages(kTopologyTree, {ui::images::kRepeaterNode, ui::images::kDevice});
    return true;
}

void CRepeaterPage::LoadFromDevice()
{
    if (m_session.SupportsCommand("REPEATER")) {
        OnRefresh();
    } else {
        GetView().Enable(kRefreshButton, false);
    }
}

void CRepeaterPage::OnRefresh()
{
    // Silence is not a lost connection here: the message is shown without a time-out.
    const std::string reply = m_session.SendCommand("repeater\r\n", kRepeaterTimeout);
    if (reply.empty() || reply.find("-ERR") != std::string::npos) {
        MessageBox(kLoadFailedText);
        return;
    }
    const RepeaterTree tree = BuildRepeaterTree(reply);
    ShowTree(tree);
    ReportDroppedRows(tree.dropped);
}

void CRepeaterPage::ShowTree(const RepeaterTree& tree)
{
    ui::View& view = GetView();
    view.TreeDeleteAll(kTopologyTree);
    // Depth first with a stack of its own: a chain of repeaters may be as deep as the
    // reply is long.
    struct Level {
        ui::TreeItem item;
        const RepeaterTreeNode* node;
        std::size_t next = 0;
    };
    const RepeaterTreeNode root{{}, kRepeaterNodeImage, false, tree.roots};
    std::vector<Level> stack{{ui::TreeItem{}, &root}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.node->children.size()) {
            // Expanded once its children are in, so that the view has something to open.
            if (level.node->expanded) view.TreeExpand(kTopologyTree, level.item);
            stack.pop_back();
            continue;
        }
        const RepeaterTreeNode& node = tree.nodes[level.node->children[level.next++]];
        const ui::TreeItem item = view.TreeInsert(kTopologyTree, level.item, node.text, node.image);
        stack.push_back({item, &node});
    }
}

}  // namespace quarn

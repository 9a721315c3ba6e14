#pragma once
// The Repeater page: the repeater topology the device reports, as a tree. Offered only
// by devices whose command list names "REPEATER".

#include "pages/device_page.h"
#include "pages/repeater_tree.h"

namespace quarn {

class CRepeaterPage final : public CDevicePage {
public:
    static constexpr int kTemplate = 158;
    static constexpr int kTopologyTree = 1113;
    static constexpr int kRefreshButton = 1079;

    CRepeaterPage(ui::Platform& platform, DeviceSession& session);

    bool OnInitDialog() override;
    // Refreshes the tree when the device has the command; otherwise disables Refresh
    // (for the rest of the run) and leaves the tree as it is.
    void LoadFromDevice() override;
    // Reads "repeater" and rebuilds the tree.
    void OnRefresh();

private:
    void ShowTree(const RepeaterTree& tree);
};

}  // namespace quarn

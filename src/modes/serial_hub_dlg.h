#pragma once
// Serial Hub Mode: the device's routing table, grouped by source, with Add, Edit, Del,
// Clear and Apply.

#include "modes/route_table.h"
#include "session/device_dialog.h"

namespace quarn {

class CSerialHubDlg final : public CDeviceDlg {
public:
    static constexpr int kTemplate = 153;
    static constexpr int kRouteList = 1101;
    static constexpr int kAddButton = 1075;
    static constexpr int kEditButton = 1131;
    static constexpr int kDelButton = 1132;
    static constexpr int kApplyButton = 1121;
    static constexpr int kClearButton = 1120;

    CSerialHubDlg(ui::Platform& platform, DeviceSession& session);

    RouteTable m_table;
    // The row of the last selection change; -1 when none, and again whenever the rows change.
    int m_nSelectedRow = -1;
    // The group the Route Setting dialog edits: empty for Add.
    RouteGroup m_editedGroup;
    // Apply is possible only after the device's table was read whole: it clears the
    // device's table before it writes the rows.
    bool m_bLoaded = false;

    bool OnInitDialog() override;
    void LoadTable();
    void OnAdd();
    void OnEdit();
    void OnDel();
    void OnClear();
    void OnApply();

private:
    void ShowRows();
    bool RunRouteSetting(RouteGroup& result);
};

}  // namespace quarn

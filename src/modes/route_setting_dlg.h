#pragma once
// Route Setting: one group of routes, a source and up to 14 destinations, each with a
// flag for both directions; the "..." buttons pick an address from the SD List.

#include "modes/route_table.h"
#include "session/device_dialog.h"

#include <array>
#include <string>

namespace quarn {

class CRouteSettingDlg final : public CDeviceDlg {
public:
    static constexpr int kTemplate = 166;
    static constexpr int kFromEdit = 1138;
    static constexpr int kFromPick = 1139;
    static constexpr int kOkButton = 1080;
    static constexpr std::size_t kRows = RouteTable::kMostDestinations;
    static constexpr std::array<int, kRows> kBothChecks = {1130, 1026, 1027, 1132, 1028, 1029, 1134,
                                                           1030, 1031, 1136, 1032, 1039, 1042, 1043};
    static constexpr std::array<int, kRows> kToEdits = {1140, 1142, 1144, 1146, 1148, 1150, 1152,
                                                        1154, 1156, 1158, 1160, 1162, 1164, 1169};
    static constexpr std::array<int, kRows> kToPicks = {1141, 1143, 1145, 1147, 1149, 1151, 1153,
                                                        1155, 1157, 1159, 1161, 1163, 1165, 1167};

    // Edits the group given (empty for a new one).
    CRouteSettingDlg(ui::Platform& platform, DeviceSession& session, const RouteGroup& group);

    // After OK: the source and the filled destinations in row order, addresses with ":".
    RouteGroup m_result;

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void PickAddress(int editId);

    RouteGroup m_group;
};

}  // namespace quarn

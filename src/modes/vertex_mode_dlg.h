#pragma once
// The Vertex Mode dialog: the TCP port of the Vertex operation mode and the maximum
// number of connections.

#include "modes/mode_dialog.h"

#include <string>

namespace quarn {

class CVertexModeDlg final : public CModeDlg {
public:
    static constexpr int kTemplate = 136;
    static constexpr int kMaxConnectionsEdit = 1022;
    static constexpr int kPortEdit = 1023;
    static constexpr int kApplyButton = 1037;
    static constexpr int kRefreshButton = 1065;
    static constexpr int kCancelButton = 1067;
    static constexpr int kPortMaxLength = 4;

    CVertexModeDlg(ui::Platform& platform, DeviceSession& session);

    std::string m_strMaxConnections = "1";
    std::string m_strPort;
    std::string m_strPortAsRead;

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnApply();
    void OnRefresh();
};

}  // namespace quarn

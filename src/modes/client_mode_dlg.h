#pragma once
// The Client Mode dialog: the host the device connects to, whether and how often it
// reconnects, and the server table of the Bluetooth devices.

#include "modes/mode_dialog.h"
#include "modes/server_table.h"

#include <string>

namespace quarn {

class CClientModeDlg final : public CModeDlg {
public:
    static constexpr int kTemplate = 135;
    static constexpr int kHostAddress = 1018;
    static constexpr int kHostPortEdit = 1023;
    static constexpr int kReconnectCheck = 1009;
    static constexpr int kIntervalEdit = 1052;
    static constexpr int kApplyButton = 1037;
    static constexpr int kRefreshButton = 1065;
    static constexpr int kCancelButton = 1067;
    static constexpr int kServerList = 1007;
    static constexpr int kAddButton = 1015;
    static constexpr int kDeleteButton = 1016;
    static constexpr int kModifyButton = 1017;
    static constexpr int kPortMaxLength = 5;

    CClientModeDlg(ui::Platform& platform, DeviceSession& session);

    // The values read at the last opening, which Refresh puts back.
    std::string m_strHostPortAsRead;
    std::string m_strIntervalAsRead;
    std::string m_strReconnectAsRead;
    Octets m_hostAddressAsRead{};
    std::string m_strHostPort;
    int m_bReconnect = 0;
    std::string m_strInterval = "3000";

    // The server table: the row of the last item-changed notification, and the row being
    // modified split for the Modify Server dialog.
    int m_nSelectedRow = -1;
    std::string m_strSelectedName;
    std::string m_strSelectedPort;
    Octets m_selectedAddress{};

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnApply();
    void OnRefresh();
    void OnAdd();
    void OnDelete();
    void OnModify();

    std::vector<TableRow> Rows() const { return ListRows(kServerList); }

private:
    void ReadServers();
    bool ReadInterval();
    bool ReadReconnect();
    // Apply's checks of the host and the interval; false after a message.
    bool HostIsFilled(int fields);
};

}  // namespace quarn

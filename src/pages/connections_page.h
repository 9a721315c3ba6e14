#pragma once
// The Connections page: the device's active Bluetooth serial connections, refreshed every
// 2 seconds while the tab is current, and Disconnect to drop one of them.

#include "pages/connections_table.h"
#include "pages/device_page.h"

#include <string>
#include <vector>

namespace quarn {

class CConnectionsPage final : public CTimedPage {
public:
    static constexpr int kTemplate = 131;
    static constexpr int kConnectionList = 1007;
    static constexpr int kRefreshButton = 1079;
    static constexpr int kDisconnectButton = 1083;

    CConnectionsPage(ui::Platform& platform, DeviceSession& session);

    bool OnInitDialog() override;
    // Reads the connections into the list ("List", then "Ver" for the images).
    void LoadFromDevice() override;
    void OnRefresh();
    // Drops the connection of the selected row.
    void OnDisconnect();

    // The row the operator selected, -1 when none. A refresh selects again the row with
    // the same idx and address when it is still listed, else none, so that Disconnect
    // never drops a connection the operator did not choose.
    int m_nSelectedRow = -1;

private:
    void OnRefreshTick() override { LoadFromDevice(); }
    void OnItemChanged(int row);
    // Shows the rows of a "List" reply; false when a line end was missing.
    bool ShowRows(const std::string& listReply);
    void SelectAgain();

    std::vector<ConnectionRow> m_rows;  // as the list shows them
    std::string m_strSelectedIndex;
    std::string m_strSelectedAddress;
};

}  // namespace quarn

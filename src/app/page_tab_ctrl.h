#pragma once
// The tab control of the main window: owns the six pages and shows one at a time.

#include "pages/pages.h"

#include <array>
#include <memory>

namespace quarn {

class CPageTabCtrl {
public:
    static constexpr int kPageCount = 6;
    enum PageIndex { kOpMode, kBluetooth, kConnections, kNeighborhoods, kRepeater, kInfo };

    CPageTabCtrl(ui::Platform& platform, DeviceSession& session);

    // Creates the page windows inside tab control hostId of the main window, once;
    // shows page 0 and hides the others.
    void CreatePages(ui::Dialog& mainWindow, int hostId);
    bool Created() const { return m_bCreated; }
    // Shows the page with this index and hides all others.
    void ShowPage(int index);

    CDevicePage& Page(int index) const { return *m_pages[static_cast<std::size_t>(index)]; }
    COpModePage& OpMode() const { return static_cast<COpModePage&>(Page(kOpMode)); }
    CBluetoothPage& Bluetooth() const { return static_cast<CBluetoothPage&>(Page(kBluetooth)); }
    CConnectionsPage& Connections() const { return static_cast<CConnectionsPage&>(Page(kConnections)); }
    CNeighborhoodsPage& Neighborhoods() const { return static_cast<CNeighborhoodsPage&>(Page(kNeighborhoods)); }
    CRepeaterPage& Repeater() const { return static_cast<CRepeaterPage&>(Page(kRepeater)); }
    CInfoPage& Info() const { return static_cast<CInfoPage&>(Page(kInfo)); }

    int m_nCurrentPage = 0;

private:
    std::array<std::unique_ptr<CDevicePage>, kPageCount> m_pages;
    bool m_bCreated = false;
};

}  // namespace quarn

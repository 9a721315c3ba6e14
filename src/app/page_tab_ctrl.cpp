/*
 * Builds the six pages in tab order at construction; the Info page holds a reference to the
 * Bluetooth page. Their windows are created later, only once, inside the main window's tab
 * control, and ShowPage then toggles which one is visible.
 */
#include "app/page_tab_ctrl.h"

namespace quarn {

CPageTabCtrl::CPageTabCtrl(ui::Platform& platform, DeviceSession& session)
{
    auto bluetooth = std::make_unique<CBluetoothPage>(platform, session);
    // Info gets its reference while bluetooth is still owned here, before the pointer moves into
    // the array.
    auto info = std::make_unique<CInfoPage>(platform, session, *bluetooth);
    m_pages = {std::make_unique<COpModePage>(platform, session),      std::move(bluetooth),
               std::make_unique<CConnectionsPage>(platform, session), std::make_unique<CNeighborhoodsPage>(platform, session),
               std::make_unique<CRepeaterPage>(platform, session),    std::move(info)};
}

void CPageTabCtrl::CreatePages(ui::Dialog& mainWindow, int hostId)
{
    // The current page resets on every call, even when the windows already exist.
    m_nCurrentPage = 0;
    if (m_bCreated) return;
    for (auto& page : m_pages) mainWindow.GetPlatform().CreateModeless(*page, mainWindow, hostId);
    ShowPage(0);
    m_bCreated = true;
}

void CPageTabCtrl::ShowPage(int index)
{
    for (int i = 0; i < kPageCount; ++i) {
        CDevicePage& page = Page(i);
        if (page.HasView()) page.GetView().ShowWindow(i == index);
    }
}

}  // namespace quarn

/*
 * Runs the main dialog modally, aiming its device search at the configured broadcast address and
 * port, or at the defaults when those are empty or zero, and returns 0.
 */
#include "app/config_app.h"

#include "app/main_dlg.h"
#include "net/discovery.h"
#include "net/discovery_socket.h"

namespace quarn {

int CConfigApp::InitInstance(ui::Platform& platform, const AppOptions& options)
{
    CMainDlg mainWindow(platform);
    mainWindow.m_searchDlg.SetBroadcastDestination(
        options.discoveryAddress.empty() ? kDefaultDiscoveryAddress : options.discoveryAddress,
        options.discoveryPort == 0 ? kDiscoveryPort : options.discoveryPort);
    mainWindow.m_onStarted = options.onStarted;
    mainWindow.DoModal();
    return 0;
}

}  // namespace quarn

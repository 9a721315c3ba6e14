#pragma once
// The application object: shows the main window for the whole run.

#include "ui/platform.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quarn {

class CMainDlg;

struct AppOptions {
    std::string discoveryAddress;     // empty: the broadcast address
    std::uint16_t discoveryPort = 0;  // 0: the discovery port
    // Called when the main window has connected and shown its pages (the demo writes its
    // hint into the console there, as the first connection empties the console).
    std::function<void(CMainDlg&)> onStarted;
};

class CConfigApp {
public:
    // Runs the main window modally until it closes; the exit code of the program.
    int InitInstance(ui::Platform& platform, const AppOptions& options);
};

}  // namespace quarn

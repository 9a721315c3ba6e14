#pragma once
// The six tab pages. Each page's reading and writing of the device is built on this
// frame: the template, the handlers and LoadFromDevice.

#include "pages/bluetooth_page.h"
#include "pages/device_page.h"
#include "pages/info_page.h"
#include "pages/op_mode_page.h"

#include <string>

namespace quarn {

class CConnectionsPage final : public CTimedPage {
public:
    static constexpr int kTemplate = 131;
    CConnectionsPage(ui::Platform& platform, DeviceSession& session) : CTimedPage(kTemplate, platform, session) {}
};

class CNeighborhoodsPage final : public CTimedPage {
public:
    static constexpr int kTemplate = 154;
    CNeighborhoodsPage(ui::Platform& platform, DeviceSession& session) : CTimedPage(kTemplate, platform, session) {}
};

class CRepeaterPage final : public CDevicePage {
public:
    static constexpr int kTemplate = 158;
    CRepeaterPage(ui::Platform& platform, DeviceSession& session) : CDevicePage(kTemplate, platform, session) {}
};

}  // namespace quarn

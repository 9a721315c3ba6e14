#pragma once
// The six tab pages. Each page's reading and writing of the device is built on this
// frame: the template, the handlers and LoadFromDevice.

#include "pages/bluetooth_page.h"
#include "pages/connections_page.h"
#include "pages/device_page.h"
#include "pages/info_page.h"
#include "pages/neighborhoods_page.h"
#include "pages/repeater_page.h"

#include <string>

namespace quarn {

class COpModePage final : public CDevicePage {
public:
    static constexpr int kTemplate = 129;
    COpModePage(ui::Platform& platform, DeviceSession& session) : CDevicePage(kTemplate, platform, session) {}
};

}  // namespace quarn

#pragma once
// The six tab pages. Each page's reading and writing of the device is built on this
// frame: the template, the handlers and LoadFromDevice.

#include "pages/device_page.h"

#include <string>

namespace quarn {

class COpModePage final : public CDevicePage {
public:
    static constexpr int kTemplate = 129;
    COpModePage(ui::Platform& platform, CMainDlg& mainWindow) : CDevicePage(kTemplate, platform, mainWindow) {}
};

class CBluetoothPage final : public CDevicePage {
public:
    static constexpr int kTemplate = 130;
    CBluetoothPage(ui::Platform& platform, CMainDlg& mainWindow) : CDevicePage(kTemplate, platform, mainWindow) {}

    // Stored texts that a new connection empties.
    std::string m_strName;
    std::string m_strPinCode;
    std::string m_strMaxDT;
    bool NameApplied = false;

    void ForgetStoredTexts()
    {
        m_strName.clear();
        m_strPinCode.clear();
        m_strMaxDT.clear();
    }
};

class CConnectionsPage final : public CTimedPage {
public:
    static constexpr int kTemplate = 131;
    CConnectionsPage(ui::Platform& platform, CMainDlg& mainWindow) : CTimedPage(kTemplate, platform, mainWindow) {}
};

class CNeighborhoodsPage final : public CTimedPage {
public:
    static constexpr int kTemplate = 154;
    CNeighborhoodsPage(ui::Platform& platform, CMainDlg& mainWindow) : CTimedPage(kTemplate, platform, mainWindow) {}
};

class CRepeaterPage final : public CDevicePage {
public:
    static constexpr int kTemplate = 158;
    CRepeaterPage(ui::Platform& platform, CMainDlg& mainWindow) : CDevicePage(kTemplate, platform, mainWindow) {}
};

class CInfoPage final : public CDevicePage {
public:
    static constexpr int kTemplate = 141;
    CInfoPage(ui::Platform& platform, CMainDlg& mainWindow) : CDevicePage(kTemplate, platform, mainWindow) {}
};

}  // namespace quarn

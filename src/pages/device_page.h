#pragma once
// A tab page of the main window: a child dialog that reads its part of the device's
// state when its tab is clicked.

#include "session/device_dialog.h"

namespace quarn {

class CDevicePage : public CDeviceDlg {
public:
    using CDeviceDlg::CDeviceDlg;

    // Reads the page's state from the device.
    virtual void LoadFromDevice() {}

    // Pages are children of the tab control: Enter and Escape do not end them.
    void OnOK() override {}
    void OnCancel() override {}
};

// A page with a refresh timer (id 1) that the main window stops when the operator
// clicks away from it.
class CTimedPage : public CDevicePage {
public:
    using CDevicePage::CDevicePage;
    static constexpr int kRefreshTimer = 1;
    static constexpr int kRefreshMilliseconds = 2000;

    bool m_bTimerRunning = false;

    void StopRefreshTimer()
    {
        if (!m_bTimerRunning) return;
        KillTimer(kRefreshTimer);
        m_bTimerRunning = false;
    }
};

}  // namespace quarn

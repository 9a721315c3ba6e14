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
//
// A tick that comes while one of the page's own handlers runs is skipped: a message box
// of that handler lets timer messages through, and each of them would otherwise refresh
// again and stack one more message box every period.
class CTimedPage : public CDevicePage {
public:
    using CDevicePage::CDevicePage;
    static constexpr int kRefreshTimer = 1;
    static constexpr int kRefreshMilliseconds = 2000;

    bool m_bTimerRunning = false;

    void StartRefreshTimer()
    {
        SetTimer(kRefreshTimer, kRefreshMilliseconds);
        m_bTimerRunning = true;
    }

    void StopRefreshTimer()
    {
        if (!m_bTimerRunning) return;
        KillTimer(kRefreshTimer);
        m_bTimerRunning = false;
    }

    // Every timer message of the page, whatever its id.
    void OnTimer(int /*timerId*/) final
    {
        if (m_bInHandler) return;
        const HandlerRun run(*this);
        OnRefreshTick();
    }

    // Whether one of the page's handlers is running now.
    bool InHandler() const { return m_bInHandler; }

protected:
    // What a tick does.
    virtual void OnRefreshTick() = 0;

    // Marks a handler of the page as running for its lifetime; handlers may nest.
    class HandlerRun {
    public:
        explicit HandlerRun(CTimedPage& page) : page_(page), outer_(page.m_bInHandler) { page_.m_bInHandler = true; }
        ~HandlerRun() { page_.m_bInHandler = outer_; }
        HandlerRun(const HandlerRun&) = delete;
        HandlerRun& operator=(const HandlerRun&) = delete;

    private:
        CTimedPage& page_;
        bool outer_;
    };

private:
    bool m_bInHandler = false;
};

}  // namespace quarn

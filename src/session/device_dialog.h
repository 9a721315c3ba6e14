#pragma once
// The base of every page and dialog that talks to the device, and the device step: one
// command with its time-out, its success test and its two messages.

#include "net/reply.h"
#include "session/device_session.h"
#include "ui/dialog.h"

#include <optional>
#include <string>

namespace quarn {

// One command sent to the device. Silence shows timeoutText and posts WM_APP_TIMEOUT
// to the main window (unless WithoutPosting), a reply that fails the test shows
// failureText (0: nothing). The test is part of every step: it differs from step to step.
struct DeviceStep {
    DeviceStep(std::string command, int timeout, ReplyTest test, int timeoutText, int failureText)
        : command(std::move(command)), timeout(timeout), test(test), timeoutText(timeoutText), failureText(failureText)
    {
    }
    DeviceStep& WithoutPosting()
    {
        postsTimeout = false;
        return *this;
    }

    std::string command;  // the whole line, "\r\n" included
    int timeout;
    ReplyTest test;
    int timeoutText;
    int failureText;
    bool postsTimeout = true;
};

// Runs the step for dialog: the reply when it passed its test, else nothing (the
// step's message has been shown).
std::optional<std::string> RunDeviceStep(ui::Dialog& dialog, DeviceSession& session, const DeviceStep& step);

class CDeviceDlg : public ui::Dialog {
public:
    CDeviceDlg(int templateId, ui::Platform& platform, DeviceSession& session) : Dialog(templateId, platform), m_session(session)
    {
    }

protected:
    std::optional<std::string> Step(const DeviceStep& step) { return RunDeviceStep(*this, m_session, step); }
    // Shows a time-out message and tells the main window.
    void ReportTimeout(int stringId);
    // Says on the console that rows of a list reply were not shown.
    void ReportDroppedRows(std::size_t dropped);

    DeviceSession& m_session;
};

}  // namespace quarn

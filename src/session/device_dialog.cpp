/*
 * Runs one DeviceStep and reports how it failed, and gives CDeviceDlg its two console and time-out
 * reports. A step's outcome is either the reply or, after its message has been shown, nothing.
 */
#include "session/device_dialog.h"

#include "session/messages.h"

namespace quarn {

namespace {

// "%1 more rows were not shown: a list holds at most %2 rows."
constexpr int kDroppedRowsText = 900;

}  // namespace

std::optional<std::string> RunDeviceStep(ui::Dialog& dialog, DeviceSession& session, const DeviceStep& step)
{
    std::string reply = session.SendCommand(step.command, step.timeout);
    // An empty reply is treated as silence: only the time-out text is shown, and the test is not
    // run.
    if (reply.empty()) {
        dialog.MessageBox(step.timeoutText);
        if (step.postsTimeout) session.PostToMainWindow(WM_APP_TIMEOUT);
        return std::nullopt;
    }
    if (!Passes(step.test, reply)) {
        // A failureText of 0 makes the step fail without any message.
        if (step.failureText != 0) dialog.MessageBox(step.failureText);
        return std::nullopt;
    }
    return reply;
}

void CDeviceDlg::ReportDroppedRows(std::size_t dropped)
{
    if (dropped == 0) return;
    std::string text = GetPlatform().String(kDroppedRowsText);
    // Only the first occurrence of each field is replaced, and a field missing from the text is
    // left as it is.
    const auto replace = [&text](std::string_view field, const std::string& value) {
        const std::size_t at = text.find(field);
        if (at != std::string::npos) text.replace(at, field.size(), value);
    };
    // With 12 rows dropped, "%1 more rows…" becomes "12 more rows…".
    replace("%1", std::to_string(dropped));
    replace("%2", std::to_string(kMostListRows));
    m_session.AppendLog(text + "\r\n");
}

void CDeviceDlg::ReportTimeout(int stringId)
{
    MessageBox(stringId);
    // Unlike a step marked WithoutPosting, this always tells the main window.
    m_session.PostToMainWindow(WM_APP_TIMEOUT);
}

}  // namespace quarn

#pragma once
// The main window's private messages: how callers and the connection report trouble.

#include "ui/platform.h"

namespace quarn {

inline constexpr int WM_APP_LOGIN = 4024;                    // show the login dialog and log in again
inline constexpr int WM_APP_RELOGIN = 4025;                  // after a reboot reconnected: clear, log in, first page
inline constexpr int WM_APP_TIMEOUT = 4026;                  // a command went unanswered: offer discovery again
// Message 122 "Failed.": what a file that cannot be written or read is reported with (no
// message text is about files; the reason goes to the console).
inline constexpr int kFailedMessage = 122;

inline constexpr int WM_APP_DISCONNECTED = ui::kWmUser + 3;  // the device closed the connection

}  // namespace quarn

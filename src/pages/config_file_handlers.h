#pragma once
// The window side of Back up and Restore on the Information page: the file dialogs, the
// progress in the main window's title while the device is queried or configured, and
// what the operator is told at the end. The sequences themselves are in backup/.

#include "ui/platform.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn {

class CInfoPage;
class DeviceSession;

inline constexpr const char* kConfigFileFilter = "qcf Files(*.qcf)|*.qcf|All Files(*.*)|*.*|";

// The save dialog of Back up ("*.qcf" proposed, "qcf" added to a name without it) and
// the open dialog of Restore.
ui::FileDialogRequest BackupFileRequest();
ui::FileDialogRequest RestoreFileRequest();

// "Back up: section 5 of 19 (BIND)" and "Restore: step 3 of 20 (PRSV)".
std::string BackupProgressText(std::size_t section, std::string_view name);
std::string RestoreProgressText(std::size_t step, std::string_view name);

// Back up (1078): the save dialog (Cancel ends it), then the 19 queries into the chosen
// file. A time-out (or the connection lost during a query) shows 182 and posts
// WM_APP_TIMEOUT; a file that cannot be written, or a chosen path that is not a regular
// file, shows 122 with the reason on the console.
void BackUpConfiguration(CInfoPage& page, DeviceSession& session);

// Restore (1079): the "list" check (185 and Restore disabled when refused), the open
// dialog (Cancel ends it), then the file replayed. A file that cannot be read or is not a
// configuration file that can be restored shows 122 with the reason on the console and
// sends nothing; the replay's own outcome gives the message, the WM_APP_TIMEOUT post and
// the disabling.
void RestoreConfiguration(CInfoPage& page, DeviceSession& session);

}  // namespace quarn

#pragma once
// The device log as a file for the desktop's viewer. It is written into a directory that
// only this user can enter, never through a symbolic link, and replaced on every fetch.

#include <optional>
#include <string>
#include <string_view>

namespace quarn {

inline constexpr const char* kDeviceLogName = "QUARNLOG.TXT";

// A directory only this user can use: $XDG_RUNTIME_DIR when it is set and is such a
// directory; otherwise a directory of its own made once per run under $TMPDIR (or /tmp)
// with mode 0700. Nothing when none can be had.
std::optional<std::string> PrivateLogDirectory();

// Replaces <directory>/QUARNLOG.TXT with bytes (mode 0600): the old entry is unlinked and
// the new file created exclusively without following links. The path written, or nothing
// (with the reason in *error) when the file could not be written completely.
std::optional<std::string> WriteDeviceLog(const std::string& directory, std::string_view bytes, std::string* error = nullptr);

}  // namespace quarn

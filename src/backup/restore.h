#pragma once
// The restore: replays a configuration file made by the backup as a fixed sequence of set
// commands, each ending in ";\r\n", one transaction each.

#include "backup/profile_file.h"
#include "net/command_channel.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

inline constexpr int kRestoreCheckTimeout = 3;
inline constexpr int kRestoreCommandTimeout = 10;
inline constexpr std::size_t kRestoreRouteCapacity = 500;
inline constexpr int kRestoreTimeoutMessage = 183;    // "Restore is timeout. ..."
inline constexpr int kRestoreRs232Message = 184;      // "Restore Failed! ... RS232 mode ..."
inline constexpr int kRestoreConnectedMessage = 185;  // "You can't restore while bluetooth serial connected."

// The decimal value of a SUM entry: its leading digits; 0 when there are none.
std::size_t ListCount(std::string_view sum);

// The file at path, read whole, if it can be restored: nothing (and error says why) when
// it cannot be read, is larger than 16 MB, holds none of the 19 sections of a
// configuration file, or holds a value with a carriage return, a line feed or a zero
// byte (sent in a set command, it would end the command early on the device).
std::optional<ProfileFile> LoadConfigurationFile(const std::string& path, std::string& error);
// The same checks on a file already read; "" when it can be restored.
std::string WhyNotRestorable(const ProfileFile& file);

struct RestoreResult {
    enum class Status {
        Done,
        Connected,       // "list" was answered, but not with "+OK"
        ListUnanswered,  // "list" got no answer; the window shows 185 as for Connected
        TimedOut,
        Rs232Refused,
        FileFailed,
    };
    Status status = Status::Done;
    std::string command;  // the command that ended the restore
    std::string error;    // why the file could not be read
    std::vector<std::string> notes;
    std::size_t commandsSent = 0;
    // The connection was closed or reset during the command that ended the restore.
    bool connectionLost = false;
    // What the window does: the message to show (0 for none), whether to post
    // WM_APP_TIMEOUT, whether to disable the Restore button.
    int message = 0;
    bool postTimeout = false;
    bool disableRestore = false;

    std::string Describe() const;
};

// Called before each step: 1 for the mode steps, 2 to 20 for the 19 steps after them.
inline constexpr std::size_t kRestoreSteps = 20;
using RestoreProgress = std::function<void(std::size_t step, std::string_view name)>;

// Sends "list" (time-out 3): true when the reply begins with "+OK", that is when no
// Bluetooth serial connection is active. Otherwise the result says 185 and to disable
// the Restore button, and whether "list" was answered at all.
bool CheckRestoreAllowed(CommandChannel& channel, RestoreResult& result);

// Replays the file: the mode steps, then steps 1 to 19. A list whose SUM counts more
// entries than its section holds sends only those it holds and says so on the console;
// a connection lost during a command ends the replay like a time-out.
RestoreResult ReplayProfile(CommandChannel& channel, const ProfileFile& file, const RestoreProgress& progress = {});

// The check, then the file at path (FileFailed when LoadConfigurationFile refuses it),
// then the replay.
RestoreResult Restore(CommandChannel& channel, const std::string& path, const RestoreProgress& progress = {});

}  // namespace quarn

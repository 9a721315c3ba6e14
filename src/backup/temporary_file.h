#pragma once
// The temporary file a backup writes before it replaces its target. It sits in the
// target's directory and is named ".<target name>.quarn-<process id>-<8 hex digits>.tmp",
// so that one left behind by a process that was killed outright is recognisable and
// removed by the next backup to the same target, and one of a backup still running
// elsewhere is not. While a backup runs, SIGINT and SIGTERM remove its temporary file
// before they end the process.

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quarn {

// The temporary file name for target, made by process pid.
std::string TemporaryFileName(const std::string& target, pid_t pid, unsigned tag);

// Whether name (a file name without directory) is a temporary file of target's backup,
// and which process made it.
bool IsTemporaryFileOf(const std::string& name, const std::string& targetName, pid_t& pid);

// Removes the temporary files of target's backups whose process no longer runs and that
// belong to this user; returns how many were removed.
std::size_t RemoveStaleTemporaryFiles(const std::string& target);

// Creates a new temporary file for target (O_EXCL, mode 0666 less the umask) and sets
// path to it; -1 with error set when none can be created.
int CreateTemporaryFile(const std::string& target, std::string& path, std::string& error);
// The same for a symbolic link holding linkText, made to be renamed over target; false
// with error set when none can be created.
bool CreateTemporaryLink(const std::string& target, const std::string& linkText, std::string& path, std::string& error);

// Writes all of text to fd and waits until it is on the disk; false (errno says why)
// when either fails.
bool WriteAndSync(int fd, std::string_view text);

// While it lives, SIGINT and SIGTERM unlink the file at path and then take their earlier
// course (by default they end the process). A signal that the process ignores stays
// ignored. Only one file is watched at a time; a second guard while one is active
// watches nothing.
class RemoveOnStopSignal {
public:
    explicit RemoveOnStopSignal(const std::string& path);
    ~RemoveOnStopSignal();
    RemoveOnStopSignal(const RemoveOnStopSignal&) = delete;
    RemoveOnStopSignal& operator=(const RemoveOnStopSignal&) = delete;

    bool Watching() const { return watching_; }

private:
    bool watching_ = false;
};

}  // namespace quarn

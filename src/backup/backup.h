#pragma once
// The backup: asks the device for each of the 19 sections of the configuration file, one
// query after the other, cuts the values out of the replies and writes them as keyed
// values. The file at the chosen path is replaced only when every section has been
// written; a time-out leaves it as it was.

#include "backup/profile_file.h"
#include "net/command_channel.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

struct BackupSection {
    std::string_view name;   // the section of the file
    std::string_view query;  // the command line that fills it
};

inline constexpr int kBackupQueryTimeout = 10;
inline constexpr int kBackupTimeoutMessage = 182;  // "Backup is timeout. ..."

inline constexpr std::array<BackupSection, 19> kBackupSections = {{
    {"MODE", "mode\r\n"},     {"PORT", "port\r\n"},       {"PRSV", "prsv\r\n"},   {"KATO", "kato\r\n"},
    {"BIND", "bind\r\n"},     {"SERV", "serv\r\n"},       {"REPT", "rept\r\n"},   {"PSIST", "psist\r\n"},
    {"VERTEX", "vertex\r\n"}, {"STATION", "station\r\n"}, {"RS232", "rs232\r\n"}, {"BTNAME", "BTName\r\n"},
    {"MAXDT", "Maxdt\r\n"},   {"LINKTO", "Linkto\r\n"},   {"SCAN", "Scan\r\n"},   {"SECU", "Secu\r\n"},
    {"PAIR", "Pair\r\n"},     {"PINQ", "Pinq\r\n"},       {"ROUTE", "route\r\n"},
}};

// The value cuts, on the reply exactly as the channel returned it.
// From two characters after the first c to the end; without the first character when c
// does not occur.
std::string_view AfterFirst(std::string_view reply, char c);
// Empty when the text is shorter than k.
std::string_view WithoutFirst(std::string_view reply, std::size_t k);

// Cuts the values of section `index` (0 to 18, table order) out of its reply and writes
// them into the file. Anything unusual about the reply (a list that ends without its end
// line, a line without fields) is added to notes.
void WriteSection(ProfileFile& file, std::size_t index, std::string_view reply, std::vector<std::string>& notes);

struct BackupResult {
    enum class Status { Done, TimedOut, FileFailed };
    Status status = Status::Done;
    std::size_t section = 0;  // 1 to 19: the section whose query got no answer
    std::string error;        // why the file could not be written
    std::vector<std::string> notes;
    // The time-out was the connection closed or reset during the query.
    bool connectionLost = false;
    // What the window does: message 182 and WM_APP_TIMEOUT after a time-out.
    int message = 0;
    bool postTimeout = false;

    // "time-out at section 5 (BIND)", the file error, or "done".
    std::string Describe() const;
    // The section whose query got no answer: "section 5 (BIND)".
    std::string SectionName() const;
};

// Called before each query with the section number (1 to 19) and its name.
using BackupProgress = std::function<void(std::size_t section, std::string_view name)>;

// Runs the 19 queries with time-out 10 and writes the sections into `file`, which should
// be empty. Stops at the first empty reply or lost connection.
BackupResult CollectBackup(CommandChannel& channel, ProfileFile& file, const BackupProgress& progress = {});

// The file a backup to path replaces: path itself, or the file its symbolic links lead
// to. Nothing (error says why) when that exists and is not a regular file: a FIFO or a
// device must not be replaced by a regular file.
std::optional<std::string> ResolveBackupTarget(const std::string& path, std::string& error);

// The whole backup to a file: the sections are written into a temporary file in the
// directory of the resolved target, which replaces the target only when all 19 are
// written. The target is checked and the temporary file created before the first query,
// so a target that is not a regular file or an unwritable directory is found before
// anything is sent; stale temporary files of earlier backups to the same target are
// removed, and SIGINT or SIGTERM during the backup remove its own.
BackupResult BackUp(CommandChannel& channel, const std::string& path, const BackupProgress& progress = {});

}  // namespace quarn

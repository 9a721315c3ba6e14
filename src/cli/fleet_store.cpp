#include "cli/fleet_store.h"

#include "backup/temporary_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMacTextLength = 17;  // "00:1A:2B:3C:4D:5E"
constexpr std::size_t kStampLength = 16;    // "20261213T010203Z"
constexpr int kNamesPerStamp = 1000;

// The signal guard of the temporary files watches one file at a time, so the files of
// the devices are written one after the other; each takes a moment, the devices' answers
// are what takes long.
std::mutex g_writing;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Failure(const std::string& what, const std::string& path) { return what + " " + path + ": " + std::strerror(errno); }

// The order of backup file names: the time, then the number of the suffix ("-2"); nothing
// for a name that is not one of a backup.
std::optional<std::pair<std::string, long>> BackupOrder(std::string_view name)
{
    constexpr std::string_view kExtension = ".qcf";
    if (name.size() < kStampLength + kExtension.size() || name.substr(name.size() - kExtension.size()) != kExtension) {
        return std::nullopt;
    }
    const std::string stamp(name.substr(0, kStampLength));
    std::string_view suffix = name.substr(kStampLength, name.size() - kStampLength - kExtension.size());
    if (suffix.empty()) return std::make_pair(stamp, 1L);
    if (suffix[0] != '-' || suffix.size() < 2 || suffix.size() > 6) return std::nullopt;
    long number = 0;
    for (const char c : suffix.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return std::make_pair(stamp, number);
}

bool NewerBackup(std::string_view name, std::string_view than)
{
    const auto a = BackupOrder(name);
    const auto b = BackupOrder(than);
    return a && b && *a > *b;
}

// The text of the symbolic link at path; nothing when it is not one.
std::optional<std::string> LinkText(const std::string& path)
{
    std::error_code failed;
    const fs::path text = fs::read_symlink(path, failed);
    if (failed) return std::nullopt;
    return text.string();
}

// A descriptor that closes itself.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Writes text into a new temporary file beside latest and links it into folder as
// stamp.qcf, or stamp-2.qcf, ... when that name is taken: link(2) never replaces a file,
// and the file is complete before it has its name. Sets name to the name it got.
bool WriteUnderFreeName(const std::string& folder, const std::string& latest, const std::string& stamp, std::string_view text,
                        std::string& name, std::string& error)
{
    std::string temporary;
    const int fd = CreateTemporaryFile(latest, temporary, error);
    if (fd < 0) return false;
    RemoveOnStopSignal removeOnStop(temporary);
    bool written = WriteAndSync(fd, text);
    if (!written) error = Failure("cannot write", temporary);
    if (::close(fd) != 0 && written) {
        written = false;
        error = Failure("cannot write", temporary);
    }
    for (int n = 1; written && n <= kNamesPerStamp; ++n) {
        name = stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".qcf";
        const std::string path = (fs::path(folder) / name).string();
        if (::link(temporary.c_str(), path.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return true;
        }
        if (errno != EEXIST) {
            error = Failure("cannot create", path);
            written = false;
        }
    }
    if (written) error = "every name for a backup at " + stamp + " in " + folder + " is taken";
    ::unlink(temporary.c_str());
    return false;
}

// Makes latest lead to name (a file in folder) unless it already leads to a newer backup.
// The folder is locked meanwhile, so that another process does not replace the link
// between the look and the change.
bool PointLatestAt(const std::string& folder, const std::string& latest, const std::string& name, std::string& error)
{
    const OpenFile directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::flock(directory.get(), LOCK_EX) != 0) {
        error = Failure("cannot lock", folder);
        return false;
    }
    if (const auto current = LinkText(latest); current && NewerBackup(fs::path(*current).filename().string(), name)) {
        return true;
    }
    std::string link;
    if (!CreateTemporaryLink(latest, name, link, error)) return false;
    RemoveOnStopSignal removeOnStop(link);
    if (::rename(link.c_str(), latest.c_str()) != 0) {
        error = Failure("cannot replace", latest);
        ::unlink(link.c_str());
        return false;
    }
    ::fsync(directory.get());
    return true;
}

}  // namespace

std::optional<MacAddress> ParseMacAddress(std::string_view text)
{
    if (text.size() != kMacTextLength) return std::nullopt;
    MacAddress mac{};
    for (std::size_t i = 0; i < mac.size(); ++i) {
        const std::size_t at = i * 3;
        const int high = HexDigit(text[at]);
        const int low = HexDigit(text[at + 1]);
        if (high < 0 || low < 0 || (i + 1 < mac.size() && text[at + 2] != ':')) return std::nullopt;
        mac[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return mac;
}

std::string MacFolderName(const MacAddress& mac)
{
    char text[kMacTextLength + 1];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string UtcStamp(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[kStampLength + 1];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool FleetStore::PrepareForWriting(std::string& error) const
{
    std::error_code failed;
    fs::create_directories(directory_, failed);
    if (failed || !fs::is_directory(directory_)) {
        error = "cannot use " + directory_ + " as the backup folder: " + (failed ? failed.message() : "not a folder");
        return false;
    }
    // Only creating a file tells for sure (a read-only file system, an ACL, root).
    std::string probe;
    const int fd = CreateTemporaryFile((fs::path(directory_) / "backup-all").string(), probe, error);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool FleetStore::CheckReadable(std::string& error) const
{
    std::error_code failed;
    fs::directory_iterator entries(directory_, failed);
    if (failed) error = "cannot read the backup folder " + directory_ + ": " + failed.message();
    return !failed;
}

std::string FleetStore::DeviceFolder(const MacAddress& mac) const { return (fs::path(directory_) / MacFolderName(mac)).string(); }

std::string FleetStore::LatestPath(const MacAddress& mac) const { return (fs::path(DeviceFolder(mac)) / kLatestName).string(); }

std::optional<std::string> FleetStore::LatestFile(const MacAddress& mac) const
{
    const std::string latest = LatestPath(mac);
    struct stat status {};
    if (::lstat(latest.c_str(), &status) != 0) return std::nullopt;
    std::string file = latest;
    if (S_ISLNK(status.st_mode)) {
        const auto text = LinkText(latest);
        if (!text) return std::nullopt;
        const fs::path target(*text);
        file = target.is_absolute() ? target.string() : (fs::path(DeviceFolder(mac)) / target).string();
    }
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return file;
}

std::optional<std::string> FleetStore::Save(const MacAddress& mac, std::string_view text,
                                            std::chrono::system_clock::time_point time, std::string& error) const
{
    const std::string folder = DeviceFolder(mac);
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        error = Failure("cannot create", folder);
        return std::nullopt;
    }
    const std::string latest = LatestPath(mac);
    const std::lock_guard lock(g_writing);
    RemoveStaleTemporaryFiles(latest);
    std::string name;
    if (!WriteUnderFreeName(folder, latest, UtcStamp(time), text, name, error)) return std::nullopt;
    const std::string path = (fs::path(folder) / name).string();
    if (!PointLatestAt(folder, latest, name, error)) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return path;
}

}  // namespace quarn::cli

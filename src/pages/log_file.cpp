/*
 * Finds a directory only this user can enter and writes the device log into it as a fresh file.
 * PrivateLogDirectory prefers $XDG_RUNTIME_DIR and otherwise makes one with mkdtemp, remembered in
 * a static for the run; WriteDeviceLog removes any old entry and creates the file exclusively.
 */
#include "pages/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quarn {

namespace {

// A real directory (not a link to one) of this user that nobody else may enter.
bool IsPrivateDirectory(const std::string& path)
{
    struct stat info {};
    // lstat does not follow a final link, so a symbolic link to a directory fails S_ISDIR; an
    // empty path, as before the first mkdtemp, is refused.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void SetError(std::string* error, const std::string& what, int number)
{
    if (error) *error = what + ": " + std::strerror(number);
}

}  // namespace

std::optional<std::string> PrivateLogDirectory()
{
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (IsPrivateDirectory(runtime)) return runtime;

    // Made once and kept for the run, so that every fetch replaces the same file.
    static std::string made;
    if (IsPrivateDirectory(made)) return made;
    std::string base = Environment("TMPDIR");
    if (base.empty()) base = "/tmp";
    std::string pattern = base + "/quarn-XXXXXX";
    // mkdtemp rewrites the X's in place, so it needs a writable, nul-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return std::nullopt;
    made = buffer.data();
    return made;
}

std::optional<std::string> WriteDeviceLog(const std::string& directory, std::string_view bytes, std::string* error)
{
    const std::string path = directory + "/" + kDeviceLogName;
    // Unlinking first and then opening with O_EXCL | O_NOFOLLOW means anything created at the path
    // in between makes the open fail instead of being written through.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        SetError(error, "cannot replace " + path, errno);
        return std::nullopt;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, "cannot create " + path, errno);
        return std::nullopt;
    }
    // The creation mode passes through the umask; the file gets exactly 0600.
    bool written = ::fchmod(fd, 0600) == 0;
    while (written && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure, so the loop cannot spin.
        if (n <= 0) {
            written = false;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // Saved before close, which may change errno.
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        SetError(error, "cannot write " + path, errno);
        ::unlink(path.c_str());
        return std::nullopt;
    }
    if (!written) {
        SetError(error, "cannot write " + path, writeError);
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return path;
}

}  // namespace quarn

/*
 * Creates files and symbolic links beside a target under names of the form ".<target
 * name>.quarn-<pid>-<8 hex digits>.tmp", writes and syncs them, and deletes those left by
 * processes that no longer run. The name records the creating process, which
 * RemoveStaleTemporaryFiles reads back through IsTemporaryFileOf, while random tags and exclusive
 * creation keep concurrent creators apart. RemoveOnStopSignal installs a SIGINT and SIGTERM
 * handler that unlinks one watched path, then hands the signal on to the disposition it replaced.
 * The path and the flags it uses are process-wide, so only one guard watches at a time.
 */
#include "backup/temporary_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn {

namespace {

constexpr std::string_view kMarker = ".quarn-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kTagDigits = 8;
constexpr int kStopSignals[] = {SIGINT, SIGTERM};
constexpr std::size_t kSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// What the signal handler reads: plain storage, written only while no signal handler of
// ours is installed or while watching is off.
char g_watchedPath[4096];
volatile std::sig_atomic_t g_watching = 0;
// Set only for signals whose earlier disposition was not SIG_IGN, and cleared once that
// disposition is put back.
volatile std::sig_atomic_t g_installed[kSignalCount] = {};
struct sigaction g_previous[kSignalCount];

// Runs in signal context: only async-signal-safe calls.
void OnStopSignal(int signal)
{
    const int savedErrno = errno;
    if (g_watching) ::unlink(g_watchedPath);
    g_watching = 0;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kStopSignals[i] != signal || !g_installed[i]) continue;
        ::sigaction(signal, &g_previous[i], nullptr);
        g_installed[i] = 0;
        // Blocked while this handler runs, so it is delivered to the earlier disposition
        // as soon as the handler returns.
        ::raise(signal);
    }
    // errno is restored so the interrupted code does not see what unlink or sigaction left in it.
    errno = savedErrno;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& target)
{
    // A bare name such as "x.ini" has no parent path, so its directory is ".".
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

bool AllDigits(std::string_view text, bool hex)
{
    if (text.empty()) return false;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        // Hex letters are accepted in lower case only, as %08x writes them.
        const bool hexLetter = c >= 'a' && c <= 'f';
        if (!digit && !(hex && hexLetter)) return false;
    }
    return true;
}

// Signal 0 sends nothing and only checks; EPERM means the process exists under another user, so it
// counts as running.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string TemporaryFileName(const std::string& target, pid_t pid, unsigned tag)
{
    char suffix[48];
    // Example: target "/d/x.ini", pid 42 and tag 0x1a give "/d/.x.ini.quarn-42-0000001a.tmp".
    std::snprintf(suffix, sizeof suffix, "%ld-%08x", static_cast<long>(pid), tag);
    std::string name = ".";
    name.append(std::filesystem::path(target).filename().string()).append(kMarker).append(suffix).append(kSuffix);
    return (DirectoryOf(target) / name).string();
}

bool IsTemporaryFileOf(const std::string& name, const std::string& targetName, pid_t& pid)
{
    const std::string prefix = "." + targetName + std::string(kMarker);
    const std::string_view text(name);
    // The length test requires at least one character between the prefix and the suffix.
    if (text.size() <= prefix.size() + kSuffix.size() || text.substr(0, prefix.size()) != prefix ||
        text.substr(text.size() - kSuffix.size()) != kSuffix)
        return false;
    const std::string_view middle = text.substr(prefix.size(), text.size() - prefix.size() - kSuffix.size());
    const std::size_t dash = middle.find('-');
    // At most nine pid digits, all decimal, so std::stol below always fits in a long.
    if (dash == std::string_view::npos || dash > 9 || !AllDigits(middle.substr(0, dash), false)) return false;
    const std::string_view tag = middle.substr(dash + 1);
    if (tag.size() != kTagDigits || !AllDigits(tag, true)) return false;
    pid = static_cast<pid_t>(std::stol(std::string(middle.substr(0, dash))));
    return true;
}

std::size_t RemoveStaleTemporaryFiles(const std::string& target)
{
    const std::filesystem::path targetPath(target);
    const std::string targetName = targetPath.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator entries(DirectoryOf(targetPath), error);
    std::size_t removed = 0;
    // A directory that cannot be opened, or an error while iterating, ends the scan with what was
    // removed so far.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        pid_t pid = 0;
        // pid 0 is skipped because kill(0, 0) would test the caller's process group; a file whose
        // process still runs may still be in use.
        if (!IsTemporaryFileOf(path.filename().string(), targetName, pid) || pid <= 0 || ProcessRuns(pid)) continue;
        struct stat status {};
        // lstat does not follow a link, so only regular files owned by the effective user are
        // removed and links are left.
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

namespace {

// Sets path to fresh temporary names for target until create(path) makes something
// there; create returns false with errno EEXIST when the name is taken. False, with error
// set, when nothing could be created.
template <typename Create>
bool CreateUnderTemporaryName(const std::string& target, std::string& path, std::string& error, Create create)
{
    // One per thread: backups of several devices may run at once.
    thread_local std::mt19937 generator(std::random_device{}());
    // Up to 100 names are tried; any error other than EEXIST stops at once, and the message then
    // gives that errno.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = TemporaryFileName(target, ::getpid(), static_cast<unsigned>(generator()));
        if (create(path)) return true;
        if (errno != EEXIST) break;
    }
    error = "cannot create a file beside " + target + ": " + std::strerror(errno);
    return false;
}

}  // namespace

int CreateTemporaryFile(const std::string& target, std::string& path, std::string& error)
{
    int fd = -1;
    CreateUnderTemporaryName(target, path, error, [&fd](const std::string& name) {
        // O_EXCL makes the open fail with EEXIST when the name exists, and O_NOFOLLOW refuses a
        // link there; the umask reduces 0666.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        return fd >= 0;
    });
    // -1 when no attempt succeeded; error then says why.
    return fd;
}

bool CreateTemporaryLink(const std::string& target, const std::string& linkText, std::string& path, std::string& error)
{
    // symlink also fails with EEXIST on a taken name, so the same retries apply.
    return CreateUnderTemporaryName(
        target, path, error, [&linkText](const std::string& name) { return ::symlink(linkText.c_str(), name.c_str()) == 0; });
}

bool WriteAndSync(int fd, std::string_view text)
{
    while (!text.empty()) {
        // write may take fewer bytes than offered; the loop resumes after them and retries when a
        // signal interrupts it.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    // True only when every byte was written and fsync succeeded.
    return ::fsync(fd) == 0;
}

RemoveOnStopSignal::RemoveOnStopSignal(const std::string& path)
{
    // A second guard while one watches, or a path too long for g_watchedPath with its zero,
    // installs nothing and leaves watching_ false.
    if (g_watching || path.size() >= sizeof g_watchedPath) return;
    // Written before any handler of ours can run.
    std::memcpy(g_watchedPath, path.c_str(), path.size() + 1);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction previous {};
        ::sigaction(kStopSignals[i], nullptr, &previous);
        // A signal the process ignores stays ignored; sa_handler is read only when SA_SIGINFO is
        // clear, since the two handler fields may share storage.
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
        g_previous[i] = previous;
        struct sigaction handler {};
        handler.sa_handler = OnStopSignal;
        sigemptyset(&handler.sa_mask);
        for (const int other : kStopSignals) sigaddset(&handler.sa_mask, other);
        handler.sa_flags = SA_RESTART;
        // Set before the handler goes in, so the handler finds it as soon as it can run.
        g_installed[i] = 1;
        ::sigaction(kStopSignals[i], &handler, nullptr);
    }
    // Watching starts only after every handler is in place.
    g_watching = 1;
    watching_ = true;
}

RemoveOnStopSignal::~RemoveOnStopSignal()
{
    if (!watching_) return;
    // Watching ends before the old dispositions return, so a signal in between unlinks nothing.
    g_watching = 0;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (!g_installed[i]) continue;
        ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
        g_installed[i] = 0;
    }
}

}  // namespace quarn

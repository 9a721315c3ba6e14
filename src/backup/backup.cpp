#include "backup/backup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The text before the first c (all of it when c does not occur).
std::string_view UpTo(std::string_view text, char c) { return text.substr(0, text.find(c)); }

// The text right after the first blank; empty when there is none.
std::string_view AfterBlank(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    return blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
}

std::string Cut(std::string_view text, std::size_t from, std::size_t count)
{
    return from >= text.size() ? std::string() : std::string(text.substr(from, count));
}

// One line of a list reply: the text before the next "\n" (it keeps its "\r").
struct ListLine {
    std::string_view text;
    bool ended = false;  // a "\n" followed it
};

ListLine TakeLine(std::string_view& rest)
{
    const std::size_t feed = rest.find('\n');
    ListLine line{rest.substr(0, feed), feed != std::string_view::npos};
    rest.remove_prefix(line.ended ? feed + 1 : rest.size());
    return line;
}

void NoteRanOut(std::vector<std::string>& notes, std::string_view section, std::size_t entries)
{
    notes.push_back(std::string(section) + ": the reply ended without its \"+OK\" line; the " + std::to_string(entries) +
                    " entries read were written");
}

// Lines "index|name||port" and "index||address|port" up to the line "+OK".
void WriteBind(ProfileFile& file, std::string_view reply, std::vector<std::string>& notes)
{
    std::size_t count = 0;
    bool ended = false;
    for (std::string_view rest = reply; !rest.empty();) {
        const ListLine line = TakeLine(rest);
        if (StartsWith(line.text, "+OK")) {
            ended = true;
            break;
        }
        const std::size_t bar = line.text.find('|');
        if (bar == std::string_view::npos) {
            notes.push_back("BIND: a line without fields was skipped");
            continue;
        }
        const std::string_view b = line.text.substr(bar);
        std::string name, port;
        if (StartsWith(b, "||")) {
            name = Cut(b, 2, 17);
            port = Cut(b, 20, 4);
        } else {
            const std::string_view c = b.substr(1);
            const std::size_t next = c.find('|');
            name = std::string(c.substr(0, next));
            if (next != std::string_view::npos) port = Cut(c, next + 2, 4);
        }
        const std::string index = std::to_string(count++);
        file.Write("BIND", index + "Name", name);
        file.Write("BIND", index + "Port", port);
    }
    if (!ended) NoteRanOut(notes, "BIND", count);
    file.Write("BIND", "SUM", std::to_string(count) + "\r\n");
}

// Server lines "index|name||server" and "index||address|server" up to the host line
// "+OK host:port" (or "-ERR").
void WriteServ(ProfileFile& file, std::string_view reply, std::vector<std::string>& notes)
{
    std::size_t count = 0;
    std::string_view s = reply;
    bool ended = false;
    while (!s.empty()) {
        if (StartsWith(s, "+OK") || StartsWith(s, "-ERR")) {
            ended = true;
            break;
        }
        std::string_view rest = s;
        const ListLine line = TakeLine(rest);
        const std::size_t bar = line.text.find('|');
        if (bar == std::string_view::npos) {
            notes.push_back("SERV: a line without fields was skipped");
            s = rest;
            continue;
        }
        const std::string_view index = line.text.substr(0, bar);
        const bool doubleBar = line.text.substr(bar + 1, 1) == "|";
        const std::string_view afterBars = line.text.substr(bar + (doubleBar ? 2 : 1));
        const std::size_t next = afterBars.find('|');
        std::string_view name = afterBars.substr(0, next);
        std::string_view server;
        if (next == std::string_view::npos) {
            name = UpTo(name, '\r');
        } else {
            const std::size_t start = next + (doubleBar ? 1 : 2);
            if (start < afterBars.size()) server = UpTo(afterBars.substr(start), '\r');
        }
        file.Write("SERV", std::string(index) + "Name", name);
        file.Write("SERV", std::string(index) + "Server", server);
        ++count;
        s = rest;
    }
    if (!ended) {
        NoteRanOut(notes, "SERV", count);
    } else if (!StartsWith(reply, "-ERR")) {
        file.Write("SERV", "Client Server", AfterFirst(s, 'K'));
    }
    file.Write("SERV", "SUM", std::to_string(count) + "\r\n");
}

// Lines "source > destination", two addresses of 17 characters, up to the line "+OK".
void WriteRoute(ProfileFile& file, std::string_view reply, std::vector<std::string>& notes)
{
    std::size_t count = 0;
    std::string_view s = reply;
    bool ended = false;
    while (!s.empty()) {
        if (StartsWith(s, "+OK")) {
            ended = true;
            break;
        }
        const ListLine line = TakeLine(s);
        const std::string index = std::to_string(count++);
        file.Write("ROUTE", index + "From", Cut(line.text, 0, 17));
        file.Write("ROUTE", index + "To", Cut(line.text, 20, 17));
    }
    if (!ended) NoteRanOut(notes, "ROUTE", count);
    file.Write("ROUTE", "SUM", std::to_string(count));
}

std::string TemporaryName(const std::filesystem::path& target)
{
    static std::mt19937 generator(std::random_device{}());
    const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(generator()));
    std::string name = ".";
    name.append(target.filename().string()).append(suffix).append(".tmp");
    return (directory / name).string();
}

// A new file beside the target, with the permissions a new file gets (the umask applies).
int CreateTemporary(const std::string& path, std::string& temporary, std::string& error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryName(path);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat old {};
            if (::stat(path.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    error = "cannot create a file beside " + path + ": " + std::strerror(errno);
    return -1;
}

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string_view AfterFirst(std::string_view reply, char c)
{
    const std::size_t at = reply.find(c);
    const std::size_t from = at == std::string_view::npos ? 1 : at + 2;
    return from >= reply.size() ? std::string_view{} : reply.substr(from);
}

std::string_view WithoutFirst(std::string_view reply, std::size_t k)
{
    return reply.size() < k ? std::string_view{} : reply.substr(k);
}

void WriteSection(ProfileFile& file, std::size_t index, std::string_view r, std::vector<std::string>& notes)
{
    switch (index) {
    case 0: file.Write("MODE", "Mode", WithoutFirst(r, 4)); break;
    case 1: file.Write("PORT", "Port", WithoutFirst(r, 9)); break;
    case 2: file.Write("PRSV", "Prsv", WithoutFirst(r, 9)); break;
    case 3: file.Write("KATO", "Kato", WithoutFirst(r, 9)); break;
    case 4: WriteBind(file, r, notes); break;
    case 5: WriteServ(file, r, notes); break;
    case 6: file.Write("REPT", "Rept", AfterFirst(r, 'y')); break;
    case 7: file.Write("PSIST", "Psist", AfterFirst(r, 'T')); break;
    case 8: {
        const std::string_view v = AfterFirst(r, 'T');
        file.Write("VERTEX", "VertexPort", UpTo(v, 'M'));
        file.Write("VERTEX", "VertexMax", AfterFirst(v, 'X'));
        break;
    }
    case 9:
        if (StartsWith(r, "+OK")) file.Write("STATION", "Station", AfterFirst(r, 'K'));
        break;
    case 10: {
        const std::string_view t2 = AfterBlank(AfterFirst(r, 'K'));
        const std::string_view t3 = AfterBlank(t2);
        file.Write("RS232", "BaudRate", UpTo(t2, ' '));
        file.Write("RS232", "Data", UpTo(t3, ' '));
        file.Write("RS232", "Flow", AfterBlank(t3));
        break;
    }
    case 11: file.Write("BTNAME", "Btname", AfterFirst(r, 'K')); break;
    case 12: file.Write("MAXDT", "Maxdt", AfterFirst(r, 'x')); break;
    case 13: file.Write("LINKTO", "Timeout", AfterFirst(r, 'u')); break;
    case 14: file.Write("SCAN", "Scan", AfterFirst(r, 'K')); break;
    case 15: file.Write("SECU", "Level", AfterFirst(r, 'K')); break;
    case 16: file.Write("PAIR", "Pair", AfterFirst(r, 'K')); break;
    case 17: {
        // "On 10 5 0x9E8B33": the interval starts right after the blank that ends the
        // state word, as the Neighborhoods page reads it.
        std::string_view t = AfterFirst(r, 'K');
        file.Write("PINQ", "Pinq", UpTo(t, ' '));
        t = AfterBlank(t);
        file.Write("PINQ", "Interval", UpTo(t, ' '));
        t = AfterBlank(t);
        file.Write("PINQ", "Length", UpTo(t, ' '));
        file.Write("PINQ", "IAC", AfterBlank(t));
        break;
    }
    case 18: WriteRoute(file, r, notes); break;
    default: break;
    }
}

std::string BackupResult::Describe() const
{
    switch (status) {
    case Status::Done: return "done";
    case Status::TimedOut:
        return "time-out at section " + std::to_string(section) + " (" + std::string(kBackupSections[section - 1].name) + ")";
    case Status::FileFailed: return error;
    }
    return {};
}

BackupResult CollectBackup(CommandChannel& channel, ProfileFile& file, const BackupProgress& progress)
{
    BackupResult result;
    for (std::size_t i = 0; i < kBackupSections.size(); ++i) {
        if (progress) progress(i + 1, kBackupSections[i].name);
        const std::string reply = channel.SendCommand(kBackupSections[i].query, kBackupQueryTimeout);
        if (reply.empty()) {
            result.status = BackupResult::Status::TimedOut;
            result.section = i + 1;
            result.message = kBackupTimeoutMessage;
            result.postTimeout = true;
            return result;
        }
        WriteSection(file, i, reply, result.notes);
    }
    return result;
}

BackupResult BackUp(CommandChannel& channel, const std::string& path, const BackupProgress& progress)
{
    BackupResult failed;
    failed.status = BackupResult::Status::FileFailed;
    std::string temporary;
    const int fd = CreateTemporary(path, temporary, failed.error);
    if (fd < 0) return failed;

    ProfileFile file;
    BackupResult result = CollectBackup(channel, file, progress);
    bool written = false;
    if (result.status == BackupResult::Status::Done) {
        written = WriteAll(fd, file.Text()) && ::fsync(fd) == 0;
        if (!written) failed.error = "cannot write " + temporary + ": " + std::strerror(errno);
    }
    if (::close(fd) != 0 && written) {
        written = false;
        failed.error = "cannot write " + temporary + ": " + std::strerror(errno);
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        failed.error = "cannot replace " + path + ": " + std::strerror(errno);
    }
    if (!written) ::unlink(temporary.c_str());
    if (result.status != BackupResult::Status::Done) return result;
    if (!written) {
        failed.notes = std::move(result.notes);
        return failed;
    }
    return result;
}

}  // namespace quarn

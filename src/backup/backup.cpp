/*
 * Backs up the device settings into a profile file. BackUp resolves the target through symbolic
 * links and makes a temporary file from that path. It lets CollectBackup fill a ProfileFile from
 * the device, then renames the temporary over the target only when every section was answered and
 * the text was written. CollectBackup sends the kBackupSections queries in order and hands each
 * reply to WriteSection, which picks the parser by the section's position. Single values are cut
 * after a marker character, and the BIND, SERV and ROUTE lists are read line by line. Values that
 * cannot be stored come back as text notes.
 */
#include "backup/backup.h"

#include "backup/temporary_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace quarn {

namespace {

// A text shorter than the prefix is handled, because substr clamps the count.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The text before the first c (all of it when c does not occur).
std::string_view UpTo(std::string_view text, char c) { return text.substr(0, text.find(c)); }

// The text right after the first blank; empty when there is none.
std::string_view AfterBlank(std::string_view text)
{
    // Only the first blank counts: "a b c" gives "b c".
    const std::size_t blank = text.find(' ');
    return blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
}

std::string Cut(std::string_view text, std::size_t from, std::size_t count)
{
    // A start past the end gives an empty string rather than throwing, and a long count is
    // clamped: Cut("ab", 1, 4) is "b".
    return from >= text.size() ? std::string() : std::string(text.substr(from, count));
}

// One line of a list reply: the text before the next "\n" (it keeps its "\r").
struct ListLine {
    std::string_view text;
    bool ended = false;  // a "\n" followed it
};

ListLine TakeLine(std::string_view& rest)
{
    // When no "\n" remains, the whole rest is the line and rest becomes empty, which ends the
    // callers' loops.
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

// "1 entry", "2 entries".
std::string Count(std::size_t n, std::string_view one, std::string_view many)
{
    // Count(1, ...) picks the singular text; zero and all other counts pick the plural.
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

void NoteSkippedLines(std::vector<std::string>& notes, std::string_view section, std::size_t lines)
{
    if (lines == 0) return;
    notes.push_back(std::string(section) + ": " + Count(lines, "line without fields was", "lines without fields were") +
                    " skipped");
}

// Writes one value and notes what the file could not take.
void Put(ProfileFile& file, std::string_view section, std::string_view key, std::string_view value,
         std::vector<std::string>& notes)
{
    // Only Written is silent; ValueCut and every other outcome each add one note naming
    // section/key.
    const ProfileFile::WriteOutcome outcome = file.Write(section, key, value);
    if (outcome == ProfileFile::WriteOutcome::Written) return;
    std::string note = std::string(section) + "/" + std::string(key) + ": ";
    note += outcome == ProfileFile::WriteOutcome::ValueCut
                ? "the reply went on after the value's line end; only its first line was written"
                : "cannot be stored as a key; not written";
    notes.push_back(std::move(note));
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        // Only ASCII capitals change; all other bytes stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// An index field that makes keys the file can hold, and not the key "Client Server".
bool StorableServIndex(std::string_view index)
{
    // The index "Client " would make the key "Client Server", the key that holds the host line, so
    // it is refused in any letter case.
    return ProfileFile::StorableKey(std::string(index) + "Name") && LowerAscii(index) != "client ";
}

// Lines "index|name||port" and "index||address|port" up to the line "+OK".
void WriteBind(ProfileFile& file, std::string_view reply, std::vector<std::string>& notes)
{
    std::size_t count = 0;
    std::size_t skipped = 0;
    bool ended = false;
    for (std::string_view rest = reply; !rest.empty();) {
        const ListLine line = TakeLine(rest);
        if (StartsWith(line.text, "+OK")) {
            ended = true;
            break;
        }
        const std::size_t bar = line.text.find('|');
        if (bar == std::string_view::npos) {
            ++skipped;
            continue;
        }
        // b starts at the first bar. With "3|Printer||9100", c is "Printer||9100" and next is 7,
        // which gives name "Printer" and port Cut(c, 9, 4) = "9100". In the "||" form the address
        // is 17 characters and the port starts at 20, just past one more bar.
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
        // Keys are numbered from 0 by the order of the entries, not by the device's index field.
        const std::string index = std::to_string(count++);
        // These writes go straight to the file, so their outcome adds no note.
        file.Write("BIND", index + "Name", name);
        file.Write("BIND", index + "Port", port);
    }
    NoteSkippedLines(notes, "BIND", skipped);
    if (!ended) NoteRanOut(notes, "BIND", count);
    // This SUM value ends in "\r\n"; ROUTE's SUM does not.
    file.Write("BIND", "SUM", std::to_string(count) + "\r\n");
}

// Server lines "index|name||server" and "index||address|server" up to the host line
// "+OK host:port" (or "-ERR"). The keys are the device's own index fields; an index that
// cannot make a key is skipped, and one that comes again replaces the earlier entry, as
// the file's keys do; SUM counts the entries the section holds.
void WriteServ(ProfileFile& file, std::string_view reply, std::vector<std::string>& notes)
{
    std::unordered_set<std::string> indices;  // lower-cased, as the file compares keys
    std::size_t skipped = 0, refused = 0, repeated = 0;
    std::string_view s = reply;
    bool ended = false;
    while (!s.empty()) {
        // The test is made before the line is taken, so s still starts at the closing line when
        // the host key is read below.
        if (StartsWith(s, "+OK") || StartsWith(s, "-ERR")) {
            ended = true;
            break;
        }
        std::string_view rest = s;
        const ListLine line = TakeLine(rest);
        s = rest;
        const std::size_t bar = line.text.find('|');
        if (bar == std::string_view::npos) {
            ++skipped;
            continue;
        }
        const std::string_view index = line.text.substr(0, bar);
        if (!StorableServIndex(index)) {
            ++refused;
            continue;
        }
        // For "2||addr|srv", bar is 1 and afterBars is "addr|srv", so next is 4, start is 5 and
        // server is "srv". For "2|name||srv", afterBars is "name||srv", so start is 6 and server
        // is again "srv".
        const bool doubleBar = line.text.substr(bar + 1, 1) == "|";
        const std::string_view afterBars = line.text.substr(bar + (doubleBar ? 2 : 1));
        const std::size_t next = afterBars.find('|');
        std::string_view name = afterBars.substr(0, next);
        std::string_view server;
        if (next == std::string_view::npos) {
            // Without a second bar the name runs to the line end, dropping its "\r".
            name = UpTo(name, '\r');
        } else {
            const std::size_t start = next + (doubleBar ? 1 : 2);
            // A start at or past the end leaves the server empty.
            if (start < afterBars.size()) server = UpTo(afterBars.substr(start), '\r');
        }
        // A repeated index is still written, replacing the earlier entry; only the note counts it.
        if (!indices.insert(LowerAscii(index)).second) ++repeated;
        file.Write("SERV", std::string(index) + "Name", name);
        file.Write("SERV", std::string(index) + "Server", server);
    }
    NoteSkippedLines(notes, "SERV", skipped);
    if (refused > 0) {
        notes.push_back("SERV: " + Count(refused, "entry was", "entries were") +
                        " skipped: the index field cannot be a key of the file (it begins with \"[\", holds \"=\" or "
                        "a line end, or is \"Client \")");
    }
    if (repeated > 0) {
        notes.push_back("SERV: " + Count(repeated, "entry repeated", "entries repeated") +
                        " an index field read before and replaced the earlier entry");
    }
    // The host key is written from the closing line unless the list ran out, or the whole reply
    // itself begins with "-ERR".
    if (!ended) {
        NoteRanOut(notes, "SERV", indices.size());
    } else if (!StartsWith(reply, "-ERR")) {
        // On "+OK host:port" the text starts two past the 'K', which gives "host:port".
        Put(file, "SERV", "Client Server", AfterFirst(s, 'K'), notes);
    }
    // SUM counts distinct lower-cased indices, so a repeated index counts once.
    file.Write("SERV", "SUM", std::to_string(indices.size()) + "\r\n");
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
        // Every line before "+OK" becomes an entry, with no check of its layout.
        const ListLine line = TakeLine(s);
        const std::string index = std::to_string(count++);
        // From is characters 0 to 16 and To starts at 20, so three characters between them are
        // skipped.
        file.Write("ROUTE", index + "From", Cut(line.text, 0, 17));
        file.Write("ROUTE", index + "To", Cut(line.text, 20, 17));
    }
    if (!ended) NoteRanOut(notes, "ROUTE", count);
    file.Write("ROUTE", "SUM", std::to_string(count));
}

// Names the file kind in the error text of ResolveBackupTarget.
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string_view AfterFirst(std::string_view reply, char c)
{
    const std::size_t at = reply.find(c);
    // The value starts two past c, skipping c and the character after it; without c it starts at
    // 1. For example, "+OK 5" with 'K' gives at 2, from 4, and "5". A start at or past the end
    // gives an empty view.
    const std::size_t from = at == std::string_view::npos ? 1 : at + 2;
    return from >= reply.size() ? std::string_view{} : reply.substr(from);
}

std::string_view WithoutFirst(std::string_view reply, std::size_t k)
{
    // A reply of exactly k characters gives an empty view as well.
    return reply.size() < k ? std::string_view{} : reply.substr(k);
}

void WriteSection(ProfileFile& file, std::size_t index, std::string_view r, std::vector<std::string>& notes)
{
    const auto put = [&file, &notes](std::string_view section, std::string_view key, std::string_view value) {
        Put(file, section, key, value, notes);
    };
    switch (index) {
    // The first four sections drop a fixed-length prefix from the reply.
    case 0: put("MODE", "Mode", WithoutFirst(r, 4)); break;
    case 1: put("PORT", "Port", WithoutFirst(r, 9)); break;
    case 2: put("PRSV", "Prsv", WithoutFirst(r, 9)); break;
    case 3: put("KATO", "Kato", WithoutFirst(r, 9)); break;
    case 4: WriteBind(file, r, notes); break;
    case 5: WriteServ(file, r, notes); break;
    case 6: put("REPT", "Rept", AfterFirst(r, 'y')); break;
    case 7: put("PSIST", "Psist", AfterFirst(r, 'T')); break;
    case 8: {
        // v starts two past the first 'T'. The port is v up to its first 'M', and the max starts
        // two past the first 'X' in v.
        const std::string_view v = AfterFirst(r, 'T');
        put("VERTEX", "VertexPort", UpTo(v, 'M'));
        put("VERTEX", "VertexMax", AfterFirst(v, 'X'));
        break;
    }
    case 9:
        // Without a leading "+OK" nothing is written and no note is made.
        if (StartsWith(r, "+OK")) put("STATION", "Station", AfterFirst(r, 'K'));
        break;
    case 10: {
        // With "+OK A B C D", AfterFirst gives "A B C D" and t2 is "B C D", so the baud rate is
        // "B", data is "C" and flow is "D"; the first word is skipped.
        const std::string_view t2 = AfterBlank(AfterFirst(r, 'K'));
        const std::string_view t3 = AfterBlank(t2);
        put("RS232", "BaudRate", UpTo(t2, ' '));
        put("RS232", "Data", UpTo(t3, ' '));
        put("RS232", "Flow", AfterBlank(t3));
        break;
    }
    case 11: put("BTNAME", "Btname", AfterFirst(r, 'K')); break;
    case 12: put("MAXDT", "Maxdt", AfterFirst(r, 'x')); break;
    case 13: put("LINKTO", "Timeout", AfterFirst(r, 'u')); break;
    case 14: put("SCAN", "Scan", AfterFirst(r, 'K')); break;
    case 15: put("SECU", "Level", AfterFirst(r, 'K')); break;
    case 16: put("PAIR", "Pair", AfterFirst(r, 'K')); break;
    case 17: {
        // "On 10 5 0x9E8B33": the interval starts right after the blank that ends the
        // state word, as the Neighborhoods page reads it.
        std::string_view t = AfterFirst(r, 'K');
        // Each field is cut at the next blank; IAC takes all that is left, further blanks
        // included.
        put("PINQ", "Pinq", UpTo(t, ' '));
        t = AfterBlank(t);
        put("PINQ", "Interval", UpTo(t, ' '));
        t = AfterBlank(t);
        put("PINQ", "Length", UpTo(t, ' '));
        put("PINQ", "IAC", AfterBlank(t));
        break;
    }
    case 18: WriteRoute(file, r, notes); break;
    // A position past 18 writes nothing.
    default: break;
    }
}

std::string BackupResult::SectionName() const
{
    // section is 1-based; 0 or a number past the table gives only the number.
    if (section < 1 || section > kBackupSections.size()) return "section " + std::to_string(section);
    return "section " + std::to_string(section) + " (" + std::string(kBackupSections[section - 1].name) + ")";
}

std::string BackupResult::Describe() const
{
    switch (status) {
    case Status::Done: return "done";
    case Status::TimedOut: return "time-out at " + SectionName();
    case Status::FileFailed: return error;
    }
    // A status outside the three listed yields an empty text.
    return {};
}

BackupResult CollectBackup(CommandChannel& channel, ProfileFile& file, const BackupProgress& progress)
{
    BackupResult result;
    for (std::size_t i = 0; i < kBackupSections.size(); ++i) {
        // progress receives the 1-based section number and its name before each query.
        if (progress) progress(i + 1, kBackupSections[i].name);
        const std::string reply = channel.SendCommand(kBackupSections[i].query, kBackupQueryTimeout);
        // A reply cut short by a lost connection is not the device's answer: the backup
        // ends there as at a time-out.
        if (reply.empty() || channel.ConnectionLost()) {
            // The sections before this one stay only in the ProfileFile, which BackUp does not
            // write when the status is not Done.
            result.status = BackupResult::Status::TimedOut;
            result.connectionLost = channel.ConnectionLost();
            result.section = i + 1;
            result.message = kBackupTimeoutMessage;
            result.postTimeout = true;
            return result;
        }
        WriteSection(file, i, reply, result.notes);
    }
    return result;
}

std::optional<std::string> ResolveBackupTarget(const std::string& path, std::string& error)
{
    namespace fs = std::filesystem;
    fs::path target(path);
    // Up to 40 links are followed. A relative link is resolved against the link's own directory,
    // so "/a/b" pointing to "c" becomes "/a/c".
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0) {
            // A missing final target is a new file, returned as the path resolved so far.
            if (errno == ENOENT) return target.string();  // a new file
            error = "cannot use " + target.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (S_ISREG(status.st_mode)) return target.string();
        if (!S_ISLNK(status.st_mode)) {
            error = target.string() + " is " + KindOf(status.st_mode) + "; a backup replaces only regular files";
            return std::nullopt;
        }
        std::error_code failed;
        const fs::path link = fs::read_symlink(target, failed);
        if (failed) {
            error = "cannot read the link " + target.string() + ": " + failed.message();
            return std::nullopt;
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    error = "too many symbolic links from " + path;
    return std::nullopt;
}

BackupResult BackUp(CommandChannel& channel, const std::string& path, const BackupProgress& progress)
{
    BackupResult failed;
    failed.status = BackupResult::Status::FileFailed;
    const std::optional<std::string> target = ResolveBackupTarget(path, failed.error);
    if (!target) return failed;
    // Stale temporary files for the target are removed before a new one is made.
    RemoveStaleTemporaryFiles(*target);
    std::string temporary;
    const int fd = CreateTemporaryFile(*target, temporary, failed.error);
    if (fd < 0) return failed;
    RemoveOnStopSignal removeOnStop(temporary);
    struct stat old {};
    // An existing target's permission bits are copied onto the temporary so that the rename keeps
    // them; a failure here is ignored.
    if (::stat(target->c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);

    ProfileFile file;
    // The device is queried only once the temporary file exists, so a file error costs no traffic.
    BackupResult result = CollectBackup(channel, file, progress);
    bool written = false;
    if (result.status == BackupResult::Status::Done) {
        written = WriteAndSync(fd, file.Text());
        if (!written) failed.error = "cannot write " + temporary + ": " + std::strerror(errno);
    }
    // A close error turns a good write into a failure; after an earlier failure the first error
    // text is kept.
    if (::close(fd) != 0 && written) {
        written = false;
        failed.error = "cannot write " + temporary + ": " + std::strerror(errno);
    }
    if (written && ::rename(temporary.c_str(), target->c_str()) != 0) {
        written = false;
        failed.error = "cannot replace " + *target + ": " + std::strerror(errno);
    }
    // Only a fully written temporary replaces the target; in every other case it is unlinked.
    if (!written) ::unlink(temporary.c_str());
    // A time-out result is returned as it is, ahead of any file error.
    if (result.status != BackupResult::Status::Done) return result;
    if (!written) {
        // A file failure still carries the notes gathered from the replies.
        failed.notes = std::move(result.notes);
        return failed;
    }
    return result;
}

}  // namespace quarn

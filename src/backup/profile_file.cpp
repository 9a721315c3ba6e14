/*
 * Keeps an INI-style text as one growing string and describes it by spans of offset and length: a
 * preamble before the first section, then each section's header and lines, with indexes from
 * section names to sections and from keys to lines that ignore case. Parse builds the spans once.
 * Write never edits text in place; it appends the new line at the end of the string and repoints
 * its span. Text rebuilds the file by joining the spans in order, so any span followed by another
 * must end with a line feed.
 */
#include "backup/profile_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn {

namespace {

// Keys and sections are compared ignoring the case of ASCII letters only, so that the
// result does not depend on the locale the program runs in.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A line without its terminator.
std::string_view Content(std::string_view line)
{
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The first line of a span (the lines after it are empty).
std::string_view FirstLine(std::string_view text)
{
    const std::size_t feed = text.find('\n');
    // The line feed is kept, so Write can take the empty lines after a value by cutting
    // FirstLine's size off the span.
    return feed == std::string_view::npos ? text : text.substr(0, feed + 1);
}

std::optional<std::string_view> SectionName(std::string_view line)
{
    const std::string_view content = Content(line);
    if (content.empty() || content.front() != '[') return std::nullopt;
    const std::size_t close = content.find(']');
    // Without a closing bracket the rest of the line is the name: "[MODE" gives MODE, and
    // "[MODE]x" also gives MODE.
    return content.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
}

std::optional<std::string_view> KeyOf(std::string_view line)
{
    const std::string_view content = Content(line);
    if (content.empty() || content.front() == '[') return std::nullopt;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    // The key is everything before the first '=', even empty: "=5" has key "", and "a=b=c" has key
    // a with value b=c.
    return content.substr(0, equals);
}

std::string_view ValueOf(std::string_view line)
{
    const std::string_view content = Content(line);
    // On a line without '=', find gives npos, and npos + 1 wraps to 0, so the whole content is
    // returned; the callers here pass only lines that KeyOf accepted.
    return content.substr(content.find('=') + 1);
}

// "\r\n" and "\n", any number of them, and nothing else.
bool OnlyLineEnds(std::string_view text)
{
    while (!text.empty()) {
        if (text.front() == '\n') {
            text.remove_prefix(1);
        } else if (text.substr(0, 2) == "\r\n") {
            text.remove_prefix(2);
        } else {
            return false;
        }
    }
    return true;
}

// The value as it is written: up to its first line end, followed only by line ends.
std::string_view StoredValue(std::string_view value, bool& cut)
{
    const std::size_t feed = value.find('\n');
    // A value whose only line ends are trailing is written whole: "abc\r\n" gives "k=abc\r\n\r\n",
    // which reads back as abc followed by an empty line. "a\r\nb" is cut to "a\r\n" and cut is
    // set.
    if (feed == std::string_view::npos || OnlyLineEnds(value.substr(feed + 1))) return value;
    cut = true;
    return value.substr(0, feed + 1);
}

bool ReadWhole(int fd, std::string& text, std::string& error)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(status.st_size) > ProfileFile::kLargestFile) {
        error = "larger than 16 MB, so not a configuration file";
        return false;
    }
    // The buffer is one byte larger than the size, so an unchanged file fills less than the buffer
    // and the next read returns 0 without a resize.
    text.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            // The file grew while it was read: take up to the limit and one byte more.
            if (text.size() > ProfileFile::kLargestFile) {
                error = "larger than 16 MB, so not a configuration file";
                return false;
            }
            // Doubling is capped at the limit plus one, because a buffer of that size filled
            // completely proves the file exceeds the limit, which the check above reports on the
            // next pass.
            text.resize(std::min(text.size() * 2, ProfileFile::kLargestFile + 1));
        }
        const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    text.resize(filled);
    return true;
}

}  // namespace

std::size_t ProfileFile::IgnoringCaseHash::operator()(std::string_view text) const
{
    std::size_t hash = 14695981039346656037ull;
    // Letters are lowered before hashing, so keys equal under IgnoringCaseEqual always hash alike,
    // as an unordered index needs.
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    return hash;
}

bool ProfileFile::IgnoringCaseEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

ProfileFile::ProfileFile(std::string text) : text_(std::move(text)) { Parse(); }

// One walk over the text: every line becomes a span, empty lines join the span before
// them, and each section's keys are indexed as they come (the first of two equal keys
// is the one found).
void ProfileFile::Parse()
{
    const std::string_view all(text_);
    Span* last = nullptr;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t feed = all.find('\n', start);
        const std::size_t end = feed == std::string_view::npos ? all.size() : feed + 1;
        const std::string_view line = all.substr(start, end - start);
        const Span span{start, end - start};
        // An empty line, or one holding only CR, joins the span before it, so Write carries such
        // blank lines along with a replaced value. An empty first line has no span to join and
        // becomes preamble.
        if (last && Content(line).empty()) {
            last->length += span.length;
        } else if (const auto name = SectionName(line)) {
            // try_emplace keeps the first index for a repeated name, so lookups find the first
            // section of that name, while the later one still appears in Text.
            sectionIndex_.try_emplace(std::string(*name), sections_.size());
            sections_.push_back({span, {}, {}});
            last = &sections_.back().header;
        } else if (sections_.empty()) {
            preamble_.push_back(span);
            last = &preamble_.back();
        } else {
            Section& section = sections_.back();
            // A line without '=' is kept as a span but not indexed, and of repeated keys only the
            // first is indexed.
            if (const auto key = KeyOf(line)) section.keys.try_emplace(std::string(*key), section.lines.size());
            section.lines.push_back(span);
            last = &section.lines.back();
        }
        start = end;
    }
}

std::optional<ProfileFile> ProfileFile::Load(const std::string& path, std::string* error)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer before it is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A missing file is not an error and loads as an empty profile; any other open failure is
    // reported with errno's text.
    if (fd < 0 && errno == ENOENT) return ProfileFile();
    std::string text, why;
    const bool read = fd >= 0 && ReadWhole(fd, text, why);
    // This runs only when open failed, and errno still holds that error because ReadWhole was not
    // called.
    if (fd < 0) why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    if (!read) {
        if (error) *error = "cannot read " + path + ": " + why;
        return std::nullopt;
    }
    return ProfileFile(std::move(text));
}

bool ProfileFile::StorableKey(std::string_view key)
{
    // A key starting with '[' would be read back as a section header, and '=' would move the split
    // between key and value; the empty key is allowed.
    return (key.empty() || key.front() != '[') && key.find_first_of("=\r\n") == std::string_view::npos;
}

bool ProfileFile::StorableSection(std::string_view section)
{
    // A ']' would end the name early when the header is parsed again.
    return !section.empty() && section.find_first_of("]\r\n") == std::string_view::npos;
}

ProfileFile::Span ProfileFile::Append(std::string_view text)
{
    const Span span{text_.size(), text.size()};
    text_.append(text);
    return span;
}

ProfileFile::Span* ProfileFile::LastSpan()
{
    if (!sections_.empty()) {
        Section& last = sections_.back();
        return last.lines.empty() ? &last.header : &last.lines.back();
    }
    return preamble_.empty() ? nullptr : &preamble_.back();
}

void ProfileFile::EndLine(Span& span)
{
    if (span.length == 0 || text_[span.offset + span.length - 1] == '\n') return;
    // A span at the end of the string is extended in place. Any other span is copied to the end
    // with the line end added and then repointed, because the text after it belongs to other
    // spans. Example: a file ending in "k=v" without a line end gets "\r\n", so the next appended
    // line starts a line of its own.
    if (span.offset + span.length == text_.size()) {
        text_.append("\r\n");
        span.length += 2;
        return;
    }
    std::string ended(View(span));
    ended.append("\r\n");
    span = Append(ended);
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view section) const
{
    const auto found = sectionIndex_.find(section);
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

ProfileFile::Section& ProfileFile::AddSection(std::string_view section)
{
    // The last span in file order must end its line first, or Text would join the header onto it.
    if (Span* last = LastSpan()) EndLine(*last);
    std::string header = "[";
    header.append(section).append("]\r\n");
    sectionIndex_.try_emplace(std::string(section), sections_.size());
    sections_.push_back({Append(header), {}, {}});
    return sections_.back();
}

ProfileFile::WriteOutcome ProfileFile::Write(std::string_view section, std::string_view key, std::string_view value)
{
    if (!StorableSection(section) || !StorableKey(key)) return WriteOutcome::Refused;
    bool cut = false;
    value = StoredValue(value, cut);
    const auto known = sectionIndex_.find(section);
    Section& found = known != sectionIndex_.end() ? sections_[known->second] : AddSection(section);

    if (const auto existing = found.keys.find(key); existing != found.keys.end()) {
        // Replaced in place: the key keeps its first spelling, and the empty lines that
        // followed the old value stay after the new one.
        Span& line = found.lines[existing->second];
        const std::string_view old = View(line);
        std::string entry = existing->first;
        // Example: the span "Port=1\r\n\r\n", written with key PORT and value 2, becomes
        // "Port=2\r\n\r\n", and the old text stays unreferenced in text_.
        entry.append("=").append(value).append("\r\n").append(old.substr(FirstLine(old).size()));
        line = Append(entry);
    } else {
        // The section's last line, or its header when it has no lines, is ended first so the entry
        // starts a line of its own.
        EndLine(found.lines.empty() ? found.header : found.lines.back());
        std::string entry(key);
        entry.append("=").append(value).append("\r\n");
        found.keys.emplace(std::string(key), found.lines.size());
        found.lines.push_back(Append(entry));
    }
    return cut ? WriteOutcome::ValueCut : WriteOutcome::Written;
}

std::string ProfileFile::Read(std::string_view section, std::string_view key, std::size_t buffer) const
{
    const std::optional<std::string_view> value = Value(section, key);
    if (!value || buffer == 0) return {};
    // At most buffer - 1 characters are returned, leaving room for a terminator as a C buffer of
    // that size would: buffer 4 and value abcdef give abc.
    return std::string(value->substr(0, buffer - 1));
}

std::optional<std::string_view> ProfileFile::Value(std::string_view section, std::string_view key) const
{
    const Section* found = FindSection(section);
    if (!found) return std::nullopt;
    const auto line = found->keys.find(key);
    if (line == found->keys.end()) return std::nullopt;
    // FirstLine drops the empty lines joined to the span, and ValueOf drops the key and the line
    // end.
    return ValueOf(FirstLine(View(found->lines[line->second])));
}

bool ProfileFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<std::string> ProfileFile::Sections() const
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const std::optional<std::string_view> name = SectionName(FirstLine(View(sections_[i].header)));
        if (!name) continue;
        const auto found = sectionIndex_.find(*name);
        // Only the section that the index points at is listed, so a name repeated in the file is
        // returned once, spelt as at its first occurrence.
        if (found != sectionIndex_.end() && found->second == i) names.emplace_back(found->first);
    }
    return names;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    ForEachEntry(section, [&keys](std::string_view key, std::string_view) { keys.emplace_back(key); });
    return keys;
}

void ProfileFile::ForEachEntry(std::string_view section,
                               const std::function<void(std::string_view key, std::string_view value)>& visit) const
{
    const Section* found = FindSection(section);
    if (!found) return;
    // Every key line is visited in file order, duplicates included; lines without '=' are skipped.
    for (const Span span : found->lines) {
        const std::string_view line = FirstLine(View(span));
        if (const auto key = KeyOf(line)) visit(*key, ValueOf(line));
    }
}

std::string ProfileFile::Text() const
{
    std::string text;
    text.reserve(text_.size());
    for (const Span span : preamble_) text.append(View(span));
    for (const Section& section : sections_) {
        text.append(View(section.header));
        for (const Span span : section.lines) text.append(View(span));
    }
    return text;
}

}  // namespace quarn

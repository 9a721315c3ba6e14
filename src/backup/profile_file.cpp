#include "backup/profile_file.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quarn {

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// A line without its terminator.
std::string_view Content(std::string_view line)
{
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::optional<std::string_view> SectionName(std::string_view line)
{
    const std::string_view content = Content(line);
    if (content.empty() || content.front() != '[') return std::nullopt;
    const std::size_t close = content.find(']');
    return content.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
}

std::optional<std::string_view> KeyOf(std::string_view line)
{
    const std::string_view content = Content(line);
    if (content.empty() || content.front() == '[') return std::nullopt;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return content.substr(0, equals);
}

// The text cut into lines after each "\n".
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::size_t length = feed == std::string_view::npos ? text.size() : feed + 1;
        lines.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

}  // namespace

void ProfileFile::Section::IndexKeys()
{
    keys.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto key = KeyOf(lines[i])) keys.try_emplace(Lower(*key), i);
    }
}

ProfileFile::ProfileFile(std::string_view text) { Parse(text); }

void ProfileFile::Parse(std::string_view text)
{
    preamble_.clear();
    sections_.clear();
    for (std::string& line : SplitLines(text)) {
        if (SectionName(line)) {
            sections_.push_back({std::move(line), {}, {}});
        } else if (sections_.empty()) {
            preamble_.push_back(std::move(line));
        } else {
            sections_.back().lines.push_back(std::move(line));
        }
    }
    for (Section& section : sections_) section.IndexKeys();
}

std::optional<ProfileFile> ProfileFile::Load(const std::string& path, std::string* error)
{
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return ProfileFile();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return ProfileFile(text.str());
}

ProfileFile::Section* ProfileFile::FindSection(std::string_view section)
{
    for (Section& candidate : sections_) {
        if (SameIgnoringCase(*SectionName(candidate.header), section)) return &candidate;
    }
    return nullptr;
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view section) const
{
    return const_cast<ProfileFile*>(this)->FindSection(section);
}

std::string* ProfileFile::LastLine()
{
    if (!sections_.empty()) {
        Section& last = sections_.back();
        return last.lines.empty() ? &last.header : &last.lines.back();
    }
    return preamble_.empty() ? nullptr : &preamble_.back();
}

bool ProfileFile::InsertEntry(Section& section, std::size_t at, std::string_view key, std::string_view value)
{
    std::string text(key);
    text.append("=").append(value).append("\r\n");
    std::vector<std::string> lines = SplitLines(text);
    bool plain = true;
    for (std::size_t i = 1; i < lines.size(); ++i) plain = plain && Content(lines[i]).empty();
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(lines.begin()),
                         std::make_move_iterator(lines.end()));
    return plain;
}

void ProfileFile::Write(std::string_view section, std::string_view key, std::string_view value)
{
    Section* found = FindSection(section);
    if (!found) {
        if (std::string* last = LastLine(); last && last->back() != '\n') *last += "\r\n";
        std::string header = "[";
        header.append(section).append("]\r\n");
        sections_.push_back({std::move(header), {}, {}});
        found = &sections_.back();
    }
    const std::string lower = Lower(key);
    const auto existing = found->keys.find(lower);
    bool plain = true;
    if (existing != found->keys.end()) {
        // Replaced in place; the key keeps its first spelling.
        const std::size_t at = existing->second;
        const std::string spelling(*KeyOf(found->lines[at]));
        found->lines.erase(found->lines.begin() + static_cast<std::ptrdiff_t>(at));
        plain = InsertEntry(*found, at, spelling, value);
        found->IndexKeys();
    } else {
        if (!found->lines.empty() && found->lines.back().back() != '\n') found->lines.back() += "\r\n";
        found->keys.emplace(lower, found->lines.size());
        plain = InsertEntry(*found, found->lines.size(), key, value);
    }
    // A value whose line ends bring entries or headers of their own: read the file again,
    // as the next reader would.
    if (!plain) Parse(Text());
}

std::string ProfileFile::Read(std::string_view section, std::string_view key, std::size_t buffer) const
{
    const Section* found = FindSection(section);
    if (!found || buffer == 0) return {};
    const auto line = found->keys.find(Lower(key));
    if (line == found->keys.end()) return {};
    const std::string_view content = Content(found->lines[line->second]);
    const std::string_view value = content.substr(content.find('=') + 1);
    return std::string(value.substr(0, buffer - 1));
}

bool ProfileFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<std::string> ProfileFile::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const Section* found = FindSection(section)) {
        for (const std::string& line : found->lines) {
            if (const auto key = KeyOf(line)) keys.emplace_back(*key);
        }
    }
    return keys;
}

std::string ProfileFile::Text() const
{
    std::string text;
    for (const std::string& line : preamble_) text += line;
    for (const Section& section : sections_) {
        text += section.header;
        for (const std::string& line : section.lines) text += line;
    }
    return text;
}

}  // namespace quarn

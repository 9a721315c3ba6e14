#pragma once
// The configuration file: an INI text with CR LF line ends, held in memory and written
// the way the Windows profile functions write it. Sections and keys are found ignoring
// case and keep the spelling they were first written with; a new section goes at the
// end of the file, a new key at the end of its section (after its last line, empty
// lines included, just before the next section), a key written again is replaced in
// place. Values are written verbatim: a value that ends in "\r\n" leaves an empty line
// after its entry. A value is read from after the "=" to the end of its line, so line
// ends never come back; empty lines are skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quarn {

class ProfileFile {
public:
    // What the restore reads a value into: 49 characters and the terminating zero.
    static constexpr std::size_t kValueBuffer = 50;

    ProfileFile() = default;
    explicit ProfileFile(std::string_view text);

    // The file at path; an empty profile when it does not exist; nothing when it exists
    // but cannot be read (error says why).
    static std::optional<ProfileFile> Load(const std::string& path, std::string* error = nullptr);

    void Write(std::string_view section, std::string_view key, std::string_view value);
    // The value of key in section, cut to buffer - 1 characters; "" when either is missing.
    std::string Read(std::string_view section, std::string_view key, std::size_t buffer = kValueBuffer) const;
    bool HasSection(std::string_view section) const;
    // The keys of a section in file order, as spelt in the file.
    std::vector<std::string> Keys(std::string_view section) const;

    std::string Text() const;

private:
    // The file is kept as lines, each with its terminator ("\n" or "\r\n"; none on the
    // last line), grouped by section, with an index of each section's keys.
    struct Section {
        std::string header;                                 // "[NAME]" line
        std::vector<std::string> lines;                     // the lines after it, up to the next header
        std::unordered_map<std::string, std::size_t> keys;  // lower-cased key -> first line holding it
        void IndexKeys();
    };

    void Parse(std::string_view text);
    Section* FindSection(std::string_view section);
    const Section* FindSection(std::string_view section) const;
    std::string* LastLine();
    // Puts the entry's lines at `at` of the section; false when the value brought lines
    // that are not empty, so that the file must be read again.
    bool InsertEntry(Section& section, std::size_t at, std::string_view key, std::string_view value);

    std::vector<std::string> preamble_;  // lines before the first section
    std::vector<Section> sections_;
};

}  // namespace quarn

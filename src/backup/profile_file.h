#pragma once
// The configuration file: an INI text with CR LF line ends, held in memory and written
// the way the Windows profile functions write it. Sections and keys are found ignoring
// case and keep the spelling they were first written with; a new section goes at the
// end of the file, a new key at the end of its section (after its last line, empty
// lines included, just before the next section), a key written again is replaced in
// place. A value is read from after the "=" to the end of its line, so line ends never
// come back; empty lines are skipped.
//
// Whatever a device sends, what is written reads back as itself or is refused:
// - a value is written verbatim up to its first line end, so a value that ends in
//   "\r\n" leaves an empty line after its entry; text after that first line end (other
//   than more line ends) is not written, since no reader could read it as part of the
//   value and it would turn into entries or sections of its own;
// - a key that begins with "[" or holds "=", CR or LF, and a section name that is empty
//   or holds "]", CR or LF, would read back as something else and are refused.
//
// The text is kept in one buffer that writes only append to; every line is a span of
// it, and each section keeps an index of its keys up to date, so that writing n entries
// costs time in proportion to n and a file read costs memory in proportion to its size.

#include <cstddef>
#include <functional>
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
    // A real configuration file is under 100 KB; a file this large is not one.
    static constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

    enum class WriteOutcome {
        Written,
        ValueCut,  // written without the text after the value's first line end
        Refused,   // the key or the section name cannot be stored; nothing was written
    };

    ProfileFile() = default;
    explicit ProfileFile(std::string text);

    // The file at path, read in one pass; an empty profile when it does not exist;
    // nothing when it is not a regular file, is larger than kLargestFile or cannot be
    // read (error says why).
    static std::optional<ProfileFile> Load(const std::string& path, std::string* error = nullptr);

    // Whether a key or a section name reads back as itself once written.
    static bool StorableKey(std::string_view key);
    static bool StorableSection(std::string_view section);

    WriteOutcome Write(std::string_view section, std::string_view key, std::string_view value);
    // The value of key in section, cut to buffer - 1 characters; "" when either is missing.
    std::string Read(std::string_view section, std::string_view key, std::size_t buffer = kValueBuffer) const;
    // The whole value of key in section (the first of equal keys), not cut to a buffer;
    // nothing when either is missing. It views the profile's text, valid until a write.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    // The sections in file order, as first spelt; a section that occurs twice is named once,
    // where it first occurs (the one that is read).
    std::vector<std::string> Sections() const;
    // The keys of a section in file order, as spelt in the file.
    std::vector<std::string> Keys(std::string_view section) const;
    // Every entry of the section in file order with its whole value (not cut to a buffer).
    // A key that occurs twice is visited twice; Read finds the first.
    void ForEachEntry(std::string_view section,
                      const std::function<void(std::string_view key, std::string_view value)>& visit) const;

    std::string Text() const;

private:
    // Part of text_: one line with its terminator ("\n" or "\r\n"; none on the last line
    // of a file), together with the empty lines that follow it.
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    struct IgnoringCaseHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };
    struct IgnoringCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    // Spelling as first seen -> position (a line of a section, or a section).
    using Index = std::unordered_map<std::string, std::size_t, IgnoringCaseHash, IgnoringCaseEqual>;

    struct Section {
        Span header;  // the "[NAME]" line
        std::vector<Span> lines;
        Index keys;
    };

    void Parse();
    std::string_view View(Span span) const { return std::string_view(text_).substr(span.offset, span.length); }
    Span Append(std::string_view text);
    // The span of the last line of the file, or null when the file is empty.
    Span* LastSpan();
    // Gives the span a line end when it has none, so that a line can follow it.
    void EndLine(Span& span);
    const Section* FindSection(std::string_view section) const;
    Section& AddSection(std::string_view section);

    std::string text_;
    std::vector<Span> preamble_;  // lines before the first section
    std::vector<Section> sections_;
    Index sectionIndex_;
};

}  // namespace quarn

/*
 * Reads file-dialog names and filter texts by slicing string_views, without copying. TakePart and
 * Trimmed are the helpers FilterListing uses to walk the "description|patterns|" pairs.
 */
#include "ui/file_names.h"

namespace quarn::ui {
namespace {

// The next "|"-separated part of text, taken off its front.
std::string_view TakePart(std::string_view& text, char separator)
{
    // Without a separator the whole rest is the part and text becomes empty: "a|b" gives "a" and
    // leaves "b"; "abc" gives "abc" and leaves "".
    const std::size_t end = text.find(separator);
    const std::string_view part = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return part;
}

// Only spaces are removed, not tabs.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool IsWildcardName(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::string_view FileNamePart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Patterns are split on ";" and trimmed, then compared exactly. Example: with "Text (*.txt)|*.txt;
// *.log|All (*.*)|*.*||", "*.log" gives 0 and "*.*" gives 1.
std::optional<std::size_t> FilterListing(std::string_view filter, std::string_view pattern)
{
    // Pairs of description and patterns; an empty pair (the closing "||") ends the list.
    for (std::size_t index = 0; !filter.empty(); ++index) {
        const std::string_view description = TakePart(filter, '|');
        std::string_view patterns = TakePart(filter, '|');
        // A pair with a description but no patterns, or the reverse, does not end the list.
        if (Trimmed(description).empty() && Trimmed(patterns).empty()) break;
        while (!patterns.empty()) {
            if (Trimmed(TakePart(patterns, ';')) == pattern) return index;
        }
    }
    return std::nullopt;
}

}  // namespace quarn::ui

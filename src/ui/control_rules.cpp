/*
 * Small stateless helpers that views share. They name a control kind, say whether it takes focus,
 * order texts with letters folded, parse a decimal number strictly and an IP address loosely, and
 * split a combo box's template text into items.
 */
#include "ui/control_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace quarn::ui {

const char* KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static: return "static";
    case ControlKind::Icon: return "icon";
    case ControlKind::Button: return "button";
    case ControlKind::Check: return "check box";
    case ControlKind::Radio: return "radio button";
    case ControlKind::GroupBox: return "group box";
    case ControlKind::Edit: return "edit";
    case ControlKind::Combo: return "combo box";
    case ControlKind::ListView: return "list view";
    case ControlKind::TreeView: return "tree view";
    case ControlKind::Tab: return "tab control";
    case ControlKind::Spin: return "spin";
    case ControlKind::IpAddress: return "IP address control";
    case ControlKind::Animation: return "animation";
    case ControlKind::MaskedEdit: return "masked edit";
    }
    // Reached only for a value that matches none of the enumerators.
    return "control";
}

bool TakesFocus(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::Icon:
    case ControlKind::GroupBox:
    case ControlKind::Animation:
    case ControlKind::Spin: return false;
    default: return true;
    }
}

bool LessNoCase(std::string_view a, std::string_view b)
{
    // The cast to unsigned char keeps bytes above 0x7F valid input for std::tolower; when one text
    // is a prefix of the other, the shorter sorts first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<long> ParseNumber(std::string_view text)
{
    // Texts longer than 11 characters, a sign and ten digits, are refused before parsing.
    if (text.empty() || text.size() > 11) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const long value = std::strtol(copy.c_str(), &end, 10);
    // strtol skips leading white space on its own, so a blank first character is refused here;
    // trailing characters are refused through `end`. So " 5" and "5x" give nothing, while "+5"
    // gives 5.
    if (end == copy.c_str() || *end != '\0' || std::isspace(static_cast<unsigned char>(copy[0]))) return std::nullopt;
    return value;
}

IpFields ParseIpFields(std::string_view text)
{
    IpFields fields;
    std::size_t field = 0;
    std::size_t start = 0;
    // At most four fields are read, and anything after a fourth dot is ignored; "1.2" fills the
    // first two fields and leaves the last two empty.
    while (field < 4) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        const bool digitsOnly = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        if (digitsOnly) {
            // At most six digits are parsed, and values above 255 become 255; "300" gives 255, and
            // "1234567" parses as 123456, which also gives 255.
            const std::optional<long> value = ParseNumber(part.substr(0, std::min<std::size_t>(part.size(), 6)));
            if (value) fields[field] = static_cast<std::uint8_t>(std::min<long>(*value, 255));
        }
        ++field;
        // With no dot left, the remaining fields stay empty.
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return fields;
}

std::vector<std::string_view> TemplateComboItems(std::string_view text)
{
    std::vector<std::string_view> items;
    while (!text.empty()) {
        // The items are views into `text`, which must outlive them. "a\n\nb" gives "a", "" and
        // "b", while a final newline adds no empty item because the loop stops when the text is
        // empty.
        const std::size_t end = text.find('\n');
        items.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return items;
}

}  // namespace quarn::ui

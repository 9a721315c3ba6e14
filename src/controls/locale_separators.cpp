#include "controls/locale_separators.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <string>
#include <vector>

namespace quarn {
namespace {

// One piece of a strftime format: a conversion ("%H" gives 'H') or one literal byte.
struct FormatToken {
    bool conversion = false;
    char ch = 0;
};

// Splits a format into tokens. A conversion may carry flags, a width and an E or O
// modifier between "%" and its letter; "%%" and a lone trailing "%" are literals.
std::vector<FormatToken> Tokenize(std::string_view format)
{
    std::vector<FormatToken> tokens;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            tokens.push_back({false, format[i]});
            continue;
        }
        std::size_t j = i + 1;
        const std::string_view flags = "_-0^#";
        while (j < format.size() && flags.find(format[j]) != std::string_view::npos) ++j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) ++j;
        if (j >= format.size() || format[j] == '%') {
            tokens.push_back({false, '%'});
            i = j < format.size() ? j : format.size();
            continue;
        }
        tokens.push_back({true, format[j]});
        i = j;
    }
    return tokens;
}

// Replaces the composite conversions by their parts, so that the separator inside them
// can be found. Two rounds are enough: only the 12-hour format can itself hold one.
std::vector<FormatToken> Expand(std::string_view format, std::string_view ampmFormat, int depth = 0)
{
    std::vector<FormatToken> out;
    for (const FormatToken& token : Tokenize(format)) {
        std::string_view part;
        if (token.conversion) {
            switch (token.ch) {
            case 'T': part = "%H:%M:%S"; break;
            case 'R': part = "%H:%M"; break;
            case 'r': part = ampmFormat.empty() ? std::string_view("%I:%M:%S %p") : ampmFormat; break;
            case 'D': part = "%m/%d/%y"; break;
            case 'F': part = "%Y-%m-%d"; break;
            default: break;
            }
        }
        if (part.empty() || depth >= 2) {
            out.push_back(token);
            continue;
        }
        for (const FormatToken& inner : Expand(part, ampmFormat, depth + 1)) out.push_back(inner);
    }
    return out;
}

// The literal text that starts at the first literal token after index `after`, up to the
// next conversion; empty when a conversion named in `stopAt` comes first.
std::string LiteralAfter(const std::vector<FormatToken>& tokens, std::size_t after, std::string_view stopAt)
{
    std::string literal;
    for (std::size_t i = after + 1; i < tokens.size(); ++i) {
        if (tokens[i].conversion) {
            if (!literal.empty() || stopAt.find(tokens[i].ch) != std::string_view::npos) break;
            continue;
        }
        literal.push_back(tokens[i].ch);
    }
    return literal;
}

bool IsUtf8Codeset(const char* codeset)
{
    std::string name;
    for (const char* p = codeset; p && *p; ++p) {
        if (*p == '-' || *p == '_') continue;
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    }
    return name == "utf8";
}

// Opens the user's (or the named) locale for the given categories plus LC_CTYPE, which
// says how its strings are encoded, and hands it to `read`. Nothing happens when the
// locale cannot be opened.
template <typename Read>
void WithLocale(int categoryMask, const char* name, Read read)
{
    locale_t loc = newlocale(categoryMask | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return;
    read(loc, IsUtf8Codeset(nl_langinfo_l(CODESET, loc)));
    freelocale(loc);
}

void Assign(char& target, std::optional<char> value)
{
    if (value) target = *value;
}

}  // namespace

std::optional<char> SeparatorCharacter(std::string_view text, bool utf8)
{
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead == 0) return std::nullopt;
    if (lead < 0x80 || !utf8) return text[0];
    // Two-byte sequences with leads C2 and C3 cover U+0080 to U+00FF.
    if ((lead == 0xC2 || lead == 0xC3) && text.size() >= 2) {
        const auto next = static_cast<unsigned char>(text[1]);
        if ((next & 0xC0) == 0x80) return static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F));
    }
    return std::nullopt;
}

std::optional<char> TimeSeparatorFromFormat(std::string_view timeFormat, std::string_view ampmFormat, bool utf8)
{
    const std::vector<FormatToken> tokens = Expand(timeFormat, ampmFormat);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].conversion && std::string_view("HIkl").find(tokens[i].ch) != std::string_view::npos) {
            return SeparatorCharacter(LiteralAfter(tokens, i, "M"), utf8);
        }
    }
    return std::nullopt;
}

std::optional<char> DateSeparatorFromFormat(std::string_view dateFormat, bool utf8)
{
    const std::vector<FormatToken> tokens = Expand(dateFormat, {});
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].conversion) return SeparatorCharacter(LiteralAfter(tokens, i, {}), utf8);
    }
    return std::nullopt;
}

LocaleSeparators ReadLocaleSeparators(const char* localeName)
{
    const char* name = localeName ? localeName : "";
    LocaleSeparators separators;
    WithLocale(LC_NUMERIC_MASK, name, [&](locale_t loc, bool utf8) {
        Assign(separators.decimal, SeparatorCharacter(nl_langinfo_l(RADIXCHAR, loc), utf8));
        Assign(separators.thousands, SeparatorCharacter(nl_langinfo_l(THOUSEP, loc), utf8));
    });
    WithLocale(LC_TIME_MASK, name, [&](locale_t loc, bool utf8) {
        Assign(separators.time, TimeSeparatorFromFormat(nl_langinfo_l(T_FMT, loc), nl_langinfo_l(T_FMT_AMPM, loc), utf8));
        Assign(separators.date, DateSeparatorFromFormat(nl_langinfo_l(D_FMT, loc), utf8));
    });
    return separators;
}

LocaleSeparators ReadUserLocaleSeparators() { return ReadLocaleSeparators(""); }

}  // namespace quarn

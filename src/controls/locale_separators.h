#pragma once
// The four separators a mask shows for its literals ".", ",", ":" and "/": the user
// locale's decimal, thousands, time and date separators. They are read once, when a
// masked edit is built; tests pass their own.

#include <optional>
#include <string_view>

namespace quarn {

struct LocaleSeparators {
    char decimal = '.';
    char thousands = ',';
    char time = ':';
    char date = '/';

    bool operator==(const LocaleSeparators&) const = default;
};

// The separators of the user's locale (LC_ALL, LC_NUMERIC, LC_TIME, LANG, ...). The
// process-wide locale is left as it is. What cannot be read keeps its default.
LocaleSeparators ReadUserLocaleSeparators();

// The separators of a named locale ("" is the user's locale); all defaults when the
// locale does not exist.
LocaleSeparators ReadLocaleSeparators(const char* localeName);

// Building blocks of the reading, open for tests.

// The first character of a locale string as one 8-bit character. In a UTF-8 locale a
// character up to U+00FF becomes its Latin-1 byte; anything wider, or an empty or broken
// string, cannot be shown in an 8-bit field and gives nothing.
std::optional<char> SeparatorCharacter(std::string_view text, bool utf8);

// The first non-format character after the hour in a time format (strftime style).
// %T, %R and %r are expanded first; %r takes the locale's 12-hour format ampmFormat.
std::optional<char> TimeSeparatorFromFormat(std::string_view timeFormat, std::string_view ampmFormat, bool utf8);

// The first non-format character after the first field of a date format (strftime
// style); %D and %F are expanded first.
std::optional<char> DateSeparatorFromFormat(std::string_view dateFormat, bool utf8);

}  // namespace quarn

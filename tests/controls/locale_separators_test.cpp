/*
 * Checks how the separator characters are derived from locale data. SeparatorCharacter reduces a
 * locale string to a single byte, and the two format functions pick the separator out of
 * strftime-style time and date formats. ReadLocaleSeparators and COXMaskedEdit read the separators
 * from a named locale or from the user's locale. Where no single 8-bit character can be found the
 * result is nullopt, and the read keeps its default. The last test needs two locales installed and
 * sets LC_ALL for each case through ScopedEnvironment, which puts the old value back afterwards.
 */
#include "controls/locale_separators.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

#include "controls/masked_edit.h"

namespace quarn {
namespace {

struct CharCase {
    std::string_view text;
    bool utf8;
    std::optional<char> expected;
};

TEST(SeparatorCharacter, TakesTheFirstCharacterAsOneByte)
{
    // In UTF-8 a character becomes one byte only when its code point fits in 8 bits. An empty
    // text, a leading zero byte or a sequence cut short gives nullopt, and in an 8-bit locale the
    // first byte is returned as is. Only the first character counts: ",5" gives ','.
    const CharCase cases[] = {
        {".", true, '.'},
        {",5", false, ','},
        {"", true, std::nullopt},
        {std::string_view("\0", 1), false, std::nullopt},
        {"\xC2\xA0", true, '\xA0'},            // U+00A0 no-break space: Latin-1 0xA0
        {"\xC3\xA9x", true, '\xE9'},           // U+00E9
        {"\xE2\x80\xAF", true, std::nullopt},  // U+202F does not fit in 8 bits
        {"\xC2", true, std::nullopt},          // cut short
        {"\xA0", false, '\xA0'},               // an 8-bit locale: the byte itself
    };
    for (const CharCase& c : cases) {
        EXPECT_EQ(SeparatorCharacter(c.text, c.utf8), c.expected) << "text size " << c.text.size();
    }
}

struct FormatCase {
    std::string_view format;
    std::string_view ampm;
    std::optional<char> expected;
};

TEST(TimeSeparatorFromFormat, FindsTheCharacterBetweenHourAndMinute)
{
    // %T and %R stand for hour and minute with ':'. %r takes the am/pm format passed as the second
    // argument, and falls back to ':' when that argument is empty. The O and - modifiers are
    // skipped. With no character between hour and minute, or no hour at all, the result is
    // nullopt.
    const FormatCase cases[] = {
        {"%H:%M:%S", "", ':'},
        {"%H.%M.%S", "", '.'},
        {"%T", "", ':'},
        {"%R", "", ':'},
        {"%r", "%I.%M.%S %p", '.'},
        {"%r", "", ':'},
        {"%p %I:%M:%S", "", ':'},
        {"%OH:%OM", "", ':'},
        {"%-k h %M", "", ' '},
        {"%H%M", "", std::nullopt},
        {"%H\xEC\x8B\x9C %M\xEB\xB6\x84", "", std::nullopt},  // Korean hour mark: not 8-bit
        {"%M:%S", "", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(TimeSeparatorFromFormat(c.format, c.ampm, true), c.expected) << c.format;
    }
}

TEST(DateSeparatorFromFormat, FindsTheCharacterAfterTheFirstField)
{
    // The separator is the character after the first field: %D and %F give '/' and '-'. "%%" is a
    // literal percent sign, not a field, so it gives nullopt.
    const FormatCase cases[] = {
        {"%m/%d/%y", "", '/'},
        {"%d.%m.%Y", "", '.'},
        {"%Y-%m-%d", "", '-'},
        {"%D", "", '/'},
        {"%F", "", '-'},
        {"%e %B %Y", "", ' '},
        {"%Y\xEB\x85\x84 %m\xEC\x9B\x94 %d\xEC\x9D\xBC", "", std::nullopt},
        {"%d%m%Y", "", std::nullopt},
        {"%%", "", std::nullopt},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(DateSeparatorFromFormat(c.format, true), c.expected) << c.format;
    }
}

TEST(ReadLocaleSeparators, CLocaleAndMissingLocale)
{
    // The C locale has no thousands separator, so that one keeps its default.
    const LocaleSeparators c = ReadLocaleSeparators("C");
    EXPECT_EQ(c.decimal, '.');
    EXPECT_EQ(c.thousands, ',');
    EXPECT_EQ(c.time, ':');
    EXPECT_EQ(c.date, '/');
    // An unknown locale name leaves every separator at the default of a value-initialised
    // LocaleSeparators.
    EXPECT_EQ(ReadLocaleSeparators("xx_NOWHERE.UTF-8"), LocaleSeparators{});
}

// Sets an environment variable for one scope, then puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        // The old value is copied into a string because the pointer getenv returns may not survive
        // the setenv that follows.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment()
    {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // Copying is deleted so the old value is put back exactly once.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Both locales are installed by scripts/setup.sh.
TEST(ReadLocaleSeparators, MaskedEditTakesTheUserLocaleAtConstruction)
{
    struct Case {
        const char* locale;
        LocaleSeparators expected;  // decimal, thousands, time, date
    };
    const Case cases[] = {
        // Finnish: "%H.%M.%S" and "%d.%m.%Y"; its thousands separator U+202F has no 8-bit
        // form, so that one keeps the default.
        {"fi_FI.UTF-8", {',', ',', '.', '.'}},
        {"de_DE.UTF-8", {',', '.', ':', '.'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // newlocale only checks that the locale is installed, so the handle is freed at once; the
        // ASSERT stops the case with a hint.
        const locale_t installed = ::newlocale(LC_ALL_MASK, c.locale, static_cast<locale_t>(0));
        ASSERT_NE(installed, static_cast<locale_t>(0)) << c.locale << " is not installed: run scripts/setup.sh";
        ::freelocale(installed);

        const ScopedEnvironment user("LC_ALL", c.locale);
        // The edit is built after LC_ALL is set, because it reads the user locale when it is
        // constructed.
        const COXMaskedEdit edit;
        const LocaleSeparators read = edit.GetSeparators();
        EXPECT_EQ(read.decimal, c.expected.decimal);
        EXPECT_EQ(read.thousands, c.expected.thousands);
        EXPECT_EQ(read.time, c.expected.time);
        EXPECT_EQ(read.date, c.expected.date);
    }
}

}  // namespace
}  // namespace quarn

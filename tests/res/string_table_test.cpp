/*
 * Checks the message table: which ids it holds, their English and Korean texts, and the choice of
 * language from the locale. The ids must be exactly ExpectedIds in ascending order, and any other
 * id loads an empty text in both languages. Each Korean text must be valid UTF-8 holding Hangul,
 * keep the product name and CRLF line breaks as often as the English, and share its equality with
 * other ids exactly as the English does. The locale tests set LC_ALL, LC_MESSAGES and LANG through
 * a fixture that restores them afterwards.
 */
#include "res/string_table.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {
namespace {

// The ids the message table must hold: 101 to 233 without 102, 159 and 201, then the
// program's own 900.
std::vector<int> ExpectedIds()
{
    // From 101 to 233 gives 133 ids, three are left out, then 900 is added: 131 in all.
    std::vector<int> ids;
    for (int id = 101; id <= 233; ++id) {
        if (id != 102 && id != 159 && id != 201) ids.push_back(id);
    }
    ids.push_back(900);
    return ids;
}

std::size_t Count(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    // Counts non-overlapping matches by searching again after each one: "\r\n\r\n" holds "\r\n"
    // twice.
    for (auto pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + part.size())) {
        ++count;
    }
    return count;
}

// Well-formed UTF-8 (no overlong forms, no surrogates), and whether it holds Hangul syllables.
struct Utf8Scan {
    bool valid = true;
    bool has_hangul = false;
};

// DecodeUtf8 gives no value for malformed text, in which case has_hangul stays false.
Utf8Scan ScanUtf8(std::string_view text)
{
    Utf8Scan scan;
    const std::optional<std::u32string> codePoints = DecodeUtf8(text);
    scan.valid = codePoints.has_value();
    if (codePoints) {
        // 0xAC00 to 0xD7A3 is the Unicode block of precomposed Hangul syllables.
        scan.has_hangul =
            std::any_of(codePoints->begin(), codePoints->end(), [](char32_t cp) { return cp >= 0xAC00 && cp <= 0xD7A3; });
    }
    return scan;
}

TEST(StringTable, HoldsExactlyTheMessageIdsInAscendingOrder)
{
    const std::vector<int> ids = StringIds();
    // adjacent_find on a sorted list finds any duplicate.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids, ExpectedIds());
    for (int id : ids) EXPECT_TRUE(HasString(id)) << id;
}

TEST(StringTable, UnknownIdsGiveEmptyTexts)
{
    // Below the range, the three gaps, just past 233, and ids used elsewhere for other things.
    for (int id : {-1, 0, 100, 102, 159, 201, 234, 1003, 32777}) {
        EXPECT_FALSE(HasString(id)) << id;
        EXPECT_EQ(LoadString(id, Language::English), "") << id;
        EXPECT_EQ(LoadString(id, Language::Korean), "") << id;
    }
}

TEST(StringTable, EveryIdHasAnEnglishAndATranslatedKoreanText)
{
    for (int id : StringIds()) {
        SCOPED_TRACE(id);
        const std::string& english = LoadString(id, Language::English);
        const std::string& korean = LoadString(id, Language::Korean);
        ASSERT_FALSE(english.empty());
        ASSERT_FALSE(korean.empty());
        // A Korean text equal to the English one is taken as untranslated.
        EXPECT_NE(korean, english);

        const Utf8Scan scan = ScanUtf8(korean);
        EXPECT_TRUE(scan.valid);
        EXPECT_TRUE(scan.has_hangul);
        EXPECT_TRUE(ScanUtf8(english).valid);
        EXPECT_FALSE(ScanUtf8(english).has_hangul);

        // The product name stays as it is, and a text keeps its line structure.
        EXPECT_EQ(Count(korean, "Velmo-Quarn"), Count(english, "Velmo-Quarn"));
        EXPECT_EQ(Count(korean, "\r\n"), Count(english, "\r\n"));
        // Every LF and every CR in the Korean text must belong to a CRLF: "a\r\nb" counts one of
        // each.
        EXPECT_EQ(Count(korean, "\n"), Count(korean, "\r\n"));
        EXPECT_EQ(Count(korean, "\r"), Count(korean, "\r\n"));
        // No untranslated English sentence is left behind.
        EXPECT_EQ(korean.find("Try again"), std::string::npos);
        EXPECT_EQ(korean.find("timeout"), std::string::npos);
    }
}

TEST(StringTable, EnglishTextsAreExact)
{
    struct Case {
        int id;
        std::string_view text;
    };
    // The English texts must match these byte for byte, mistakes included.
    const Case cases[] = {
        {101, "Velmo-Quarn Info(&A)..."},
        {121, "Timeout."},
        {122, "Failed."},
        {185, "You can't restore while bluetooth serial connected."},
        {187, "The application create Fail. Try again."},
        {192, "Check User name and Password."},
        {205, "Velmo-Quarn has been disconnected."},
        {233, "Can't get RS232 configuration."},
        {184,
         "Restore Failed!\r\nTo set Velmo-Quarn to RS232 mode, user need to change the "
         "Consolue switch to data mode.\r\nAfter changing the data mode, please restart "
         "Velmo-Quarn."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadString(c.id, Language::English), c.text) << c.id;
    }
}

TEST(StringTable, IdsWithTheSameEnglishTextShareTheKoreanText)
{
    const std::vector<int> ids = StringIds();
    // Equal English texts must go with equal Korean texts, and different English with different
    // Korean, for every pair.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (std::size_t j = i + 1; j < ids.size(); ++j) {
            const bool same_english = LoadString(ids[i], Language::English) == LoadString(ids[j], Language::English);
            const bool same_korean = LoadString(ids[i], Language::Korean) == LoadString(ids[j], Language::Korean);
            EXPECT_EQ(same_korean, same_english) << ids[i] << " and " << ids[j];
        }
    }
    // The known pairs, so that the check above has something to compare.
    for (auto [a, b] : {std::pair{121, 206}, {122, 207}, {104, 208}, {105, 195}, {187, 190}}) {
        EXPECT_EQ(LoadString(a, Language::English), LoadString(b, Language::English)) << a;
    }
}

TEST(StringTable, LoadStringReturnsAStableReference)
{
    // Calling twice gives a reference to the same object, so it can be held past the call.
    const std::string& first = LoadString(205, Language::Korean);
    const std::string& again = LoadString(205, Language::Korean);
    EXPECT_EQ(&first, &again);
}

TEST(LocaleName, KoreanOnlyForTheKoreanLanguageCode)
{
    struct Case {
        std::string_view name;
        bool korean;
    };
    // "ko" counts only as the whole name or before "_", "-", "." or "@"; a longer code or capitals
    // do not.
    const Case cases[] = {
        {"ko", true},       {"ko_KR", true},    {"ko_KR.UTF-8", true}, {"ko_KR.eucKR", true},  {"ko-KR", true},
        {"ko@latin", true}, {"ko.UTF-8", true}, {"kok_IN", false},     {"k", false},           {"", false},
        {"C", false},       {"C.UTF-8", false}, {"POSIX", false},      {"en_US.UTF-8", false}, {"KO_KR", false},
        {"en_KO", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsKoreanLocaleName(c.name), c.korean) << '"' << c.name << '"';
    }
}

// Saves LC_ALL, LC_MESSAGES and LANG and puts them back, so a case cannot leak into
// the next test or into the rest of the run.
class LocaleEnvironment : public ::testing::Test {
protected:
    // Saved in this order into saved_, which holds one slot for each name.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override
    {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            const char* value = std::getenv(kNames[i]);
            // nullopt marks a variable that was not set, kept apart from one set to an empty
            // string.
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override
    {
        // Put on each saved value sets it back or unsets it, as it was before the test.
        for (std::size_t i = 0; i < std::size(kNames); ++i) Put(kNames[i], saved_[i]);
    }
    // A failing ASSERT here leaves only Put, not the test that called it.
    static void Put(const char* name, const std::optional<std::string>& value)
    {
        if (value) {
            ASSERT_EQ(setenv(name, value->c_str(), 1), 0);
        } else {
            ASSERT_EQ(unsetenv(name), 0);
        }
    }

private:
    std::optional<std::string> saved_[3];
};

// LC_ALL, then LC_MESSAGES, then LANG; the first one that is set and not empty decides, and if
// none is, the language is English.
TEST_F(LocaleEnvironment, FirstSetNonEmptyVariableDecides)
{
    using V = std::optional<std::string>;
    const V unset = std::nullopt;
    struct Case {
        V lc_all, lc_messages, lang;
        Language expected;
    };
    const Case cases[] = {
        {unset, unset, unset, Language::English},
        {unset, unset, V("ko_KR.UTF-8"), Language::Korean},
        {unset, unset, V("en_US.UTF-8"), Language::English},
        {unset, unset, V("C"), Language::English},
        {unset, V("ko_KR.UTF-8"), V("en_US.UTF-8"), Language::Korean},
        {unset, V("en_US.UTF-8"), V("ko_KR.UTF-8"), Language::English},
        {V("ko_KR.UTF-8"), V("en_US.UTF-8"), V("en_US.UTF-8"), Language::Korean},
        {V("C"), V("ko_KR.UTF-8"), V("ko_KR.UTF-8"), Language::English},
        {V(""), V("ko_KR.UTF-8"), V("en_US.UTF-8"), Language::Korean},
        {V(""), V(""), V("ko_KR.eucKR"), Language::Korean},
        {V(""), V(""), V(""), Language::English},
        {V("ko"), unset, unset, Language::Korean},
        {unset, unset, V("kok_IN.UTF-8"), Language::English},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Put("LC_ALL", c.lc_all);
        Put("LC_MESSAGES", c.lc_messages);
        Put("LANG", c.lang);
        EXPECT_EQ(LanguageFromEnvironment(), c.expected) << "case " << i;
    }
}

}  // namespace
}  // namespace quarn

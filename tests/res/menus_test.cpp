// The popup menus: every item in both languages, chosen by the language.
#include "text/utf8.h"
#include "ui/menu_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quarn::ui {
namespace {

// Casting to unsigned char is needed because char may be signed, which would make the bytes from
// 0x80 up negative.
bool HasNonAscii(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Each listed menu exists and has items; each item has ASCII-only English text, and Korean text
// that is valid UTF-8 with at least one non-ASCII byte.
TEST(Menus, EveryItemHasAnEnglishAndAKoreanText)
{
    ASSERT_FALSE(MenuIds().empty());
    for (int id : MenuIds()) {
        const MenuTemplate* menu = FindMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        EXPECT_FALSE(menu->items.empty()) << id;
        for (const MenuItemTemplate& item : menu->items) {
            SCOPED_TRACE(std::to_string(id) + "/" + std::to_string(item.commandId));
            EXPECT_FALSE(item.text.en.empty());
            EXPECT_FALSE(HasNonAscii(item.text.en)) << item.text.en;
            EXPECT_TRUE(IsValidUtf8(item.text.ko)) << item.text.ko;
            // A Korean text made only of ASCII bytes is taken to be untranslated.
            EXPECT_TRUE(HasNonAscii(item.text.ko)) << "untranslated: " << item.text.ko;
        }
    }
}

// MenuItems returns the command ids and texts of the chosen language in order; an id that names no
// menu gives no items.
TEST(Menus, TheLanguagePicksTheItemTexts)
{
    struct Case {
        int id;
        Language language;
        std::vector<std::pair<int, std::string>> items;
    };
    const Case cases[] = {
        {139, Language::English, {{32777, "Detail Information"}}},
        {139, Language::Korean, {{32777, "상세 정보"}}},
        {4711, Language::English, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.id) + (test.language == Language::Korean ? " Korean" : " English"));
        std::vector<std::pair<int, std::string>> items;
        for (const MenuItem& item : MenuItems(test.id, test.language)) items.emplace_back(item.commandId, item.text);
        EXPECT_EQ(items, test.items);
    }
}

}  // namespace
}  // namespace quarn::ui

#pragma once
// The message string table: every text a message box (or the system menu) shows, by its
// number, in English and in Korean. The language follows the user's locale.

#include <string>
#include <string_view>
#include <vector>

namespace quarn {

enum class Language { English, Korean };

// True when a locale name (as in LANG, e.g. "ko_KR.UTF-8") names the Korean language:
// "ko" alone or followed by a territory, codeset or modifier ("_", ".", "@", "-").
bool IsKoreanLocaleName(std::string_view locale_name);

// The language of the user's messages: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty decides; Korean when it names Korean, English otherwise (also when
// none is set).
Language LanguageFromEnvironment();

// The text of string id in the given language; an empty text for an unknown id.
// The reference stays valid for the whole run.
const std::string& LoadString(int id, Language language);

// Whether the table holds a text for id (it then holds one in every language).
bool HasString(int id);

// Every id of the table, in ascending order.
std::vector<int> StringIds();

}  // namespace quarn

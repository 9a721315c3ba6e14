// The discovery dialog's popup menu speaks the program's language.
#include "app/main_dlg.h"
#include "app/search_dlg.h"
#include "scripted_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quarn {
namespace {

using testing::ScriptedPlatform;
using ui::MemoryView;

// The items of the menu that a right click on the device list offers, in this language.
std::vector<std::pair<int, std::string>> OfferedItems(Language language)
{
    ScriptedPlatform platform;
    platform.SetLanguage(language);
    CMainDlg main{platform};
    platform.ExpectModal(CSearchDlg::kTemplate, [&platform](ui::Dialog&, MemoryView& view) {
        platform.ExpectPopupMenu(0);  // dismissed without a choice
        view.RightClickList(CSearchDlg::kDeviceList, -1, 100, 100);
        view.Click(CSearchDlg::kCancelButton);
    });
    platform.Open(main);
    platform.RunPosted();
    std::vector<std::pair<int, std::string>> items;
    for (const auto& menu : platform.Menus()) {
        for (const ui::MenuItem& item : menu.items) items.emplace_back(item.commandId, item.text);
    }
    return items;
}

TEST(SearchMenu, DetailInformationIsOfferedInTheProgramsLanguage)
{
    const std::pair<Language, std::string> cases[] = {
        {Language::English, "Detail Information"},
        {Language::Korean, "상세 정보"},
    };
    for (const auto& [language, text] : cases) {
        SCOPED_TRACE(text);
        const std::vector<std::pair<int, std::string>> expected{{CSearchDlg::kDetailCommand, text}};
        EXPECT_EQ(OfferedItems(language), expected);
    }
}

}  // namespace
}  // namespace quarn

// The popup menus, in English and Korean.

#include "ui/menu_template.h"

#include <algorithm>

namespace quarn::ui {
namespace {

// The table is built once, on the first call, and shared afterwards.
const std::vector<MenuTemplate>& Menus()
{
    static const std::vector<MenuTemplate> menus = {
        // 139: the discovery dialog's device list, on a right click.
        {139, {{32777, {"Detail Information", "상세 정보"}}}},
    };
    return menus;
}

}  // namespace

const MenuTemplate* FindMenu(int id)
{
    const auto& menus = Menus();
    // Linear search; the first template with the id is found.
    const auto found = std::find_if(menus.begin(), menus.end(), [id](const MenuTemplate& menu) { return menu.id == id; });
    // An unknown id yields nullptr.
    return found == menus.end() ? nullptr : &*found;
}

std::vector<int> MenuIds()
{
    std::vector<int> ids;
    // Ids come in table order.
    for (const MenuTemplate& menu : Menus()) ids.push_back(menu.id);
    return ids;
}

std::vector<MenuItem> MenuItems(int id, Language language)
{
    std::vector<MenuItem> items;
    // An unknown id gives an empty list.
    if (const MenuTemplate* menu = FindMenu(id)) {
        // Each item keeps its command id and takes its text in the requested language.
        for (const MenuItemTemplate& item : menu->items) items.push_back(MenuItem{item.commandId, item.text.In(language)});
    }
    return items;
}

}  // namespace quarn::ui

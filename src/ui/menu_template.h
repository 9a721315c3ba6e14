#pragma once
// Popup menu resources: a menu is an id and its items, each a command id and a text in
// both languages, like the texts of the dialog templates.

#include "res/string_table.h"
#include "ui/platform.h"
#include "ui/template.h"

#include <vector>

namespace quarn::ui {

struct MenuItemTemplate {
    int commandId = 0;
    Bilingual text;
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuItemTemplate> items;
};

// Every menu of the program, by id; null for an unknown id.
const MenuTemplate* FindMenu(int id);
std::vector<int> MenuIds();

// The items of menu id as the platform shows them, in the given language; none for an
// unknown id.
std::vector<MenuItem> MenuItems(int id, Language language);

}  // namespace quarn::ui

// Every dialog template of the program, by id: the shell's, the pages' and the mode
// dialogs', each table in its own file.

#include "res/template_builders.h"

#include <algorithm>

namespace quarn::ui {
namespace {

const std::vector<DialogTemplate>& AllTemplates()
{
    static const std::vector<DialogTemplate> templates = [] {
        std::vector<DialogTemplate> all;
        for (auto table : {&templates::ShellTemplates, &templates::PageTemplates, &templates::ModeTemplates}) {
            std::vector<DialogTemplate> part = table();
            all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
        std::sort(all.begin(), all.end(), [](const DialogTemplate& a, const DialogTemplate& b) { return a.id < b.id; });
        return all;
    }();
    return templates;
}

}  // namespace
const DialogTemplate* FindTemplate(int id)
{
    for (const DialogTemplate& dialog : AllTemplates()) {
        if (dialog.id == id) return &dialog;
    }
    return nullptr;
}

std::vector<int> TemplateIds()
{
    std::vector<int> ids;
    for (const DialogTemplate& dialog : AllTemplates()) ids.push_back(dialog.id);
    return ids;
}

}  // namespace quarn::ui

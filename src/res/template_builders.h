/*
 * Inline builders that fill a ControlTemplate or DialogTemplate field by field, so that each
 * template table reads as one call per control inside one call per dialog. Every English and
 * Korean text pair becomes a Bilingual value. Label is Control with id -1 and the Static kind.
 * Each subsystem's table function returns a whole list of dialogs built this way.
 */
#pragma once
// The builders the template tables are written with: a control row, a label and a
// dialog, texts in English and Korean.

#include "ui/template.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quarn::ui::templates {

// When a row leaves them out, style is kNone and maxLength is 0.
inline ControlTemplate Control(int id, ControlKind kind, Rect rect, const char* en, const char* ko, std::uint32_t style = kNone,
                               int maxLength = 0)
{
    ControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.rect = rect;
    control.text = Bilingual{en, ko};
    control.style = style;
    control.maxLength = maxLength;
    return control;
}

// Every label gets the same id, -1, so labels are not told apart by id.
inline ControlTemplate Label(Rect rect, const char* en, const char* ko, std::uint32_t style = kNone)
{
    return Control(-1, ControlKind::Static, rect, en, ko, style);
}

inline DialogTemplate Dialog(int id, int width, int height, const char* fontName, int fontPointSize, const char* captionEn,
                             const char* captionKo, std::uint32_t style, std::vector<ControlTemplate> controls)
{
    DialogTemplate dialog;
    dialog.id = id;
    dialog.width = width;
    dialog.height = height;
    dialog.fontName = fontName;
    dialog.fontPointSize = fontPointSize;
    dialog.caption = Bilingual{captionEn, captionKo};
    dialog.style = style;
    // The controls vector is taken by value and moved in, so the finished list is not copied a
    // second time.
    dialog.controls = std::move(controls);
    return dialog;
}

using K = ControlKind;

// The templates of each subsystem.
std::vector<DialogTemplate> ShellTemplates();
std::vector<DialogTemplate> PageTemplates();
std::vector<DialogTemplate> ModeTemplates();

}  // namespace quarn::ui::templates

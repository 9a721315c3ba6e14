/*
 * Builds one ui::ControlTemplate row from its id, kind, texts, style, length limit and rectangle,
 * for dialog templates defined by tests.
 */
#pragma once
// One control row of a test's own dialog template.

#include "ui/template.h"

#include <cstdint>

namespace quarn::testing {

// Defaults: style kNone, maxLength 0, the rect {5, 5, 40, 12} and an empty Korean text.
inline ui::ControlTemplate ControlRow(int id, ui::ControlKind kind, const char* english, std::uint32_t style = ui::kNone,
                                      int maxLength = 0, ui::Rect rect = ui::Rect{5, 5, 40, 12}, const char* korean = "")
{
    ui::ControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.rect = rect;
    control.text = ui::Bilingual{english, korean};
    control.style = style;
    control.maxLength = maxLength;
    return control;
}

}  // namespace quarn::testing

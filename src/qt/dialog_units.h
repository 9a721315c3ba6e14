#pragma once
// Dialog units to pixels, computed from the dialog font as the Windows dialog manager
// does, and the choice of that font. Pixels here are Qt's device-independent pixels, so
// a layout scales as a whole on a high-density screen.

#include "res/string_table.h"
#include "ui/template.h"

#include <QFont>
#include <QRect>
#include <QSize>

namespace quarn::qt {

// Horizontal base unit: the average width of "A".."Z" "a".."z", rounded as Windows
// rounds it; vertical base unit: the font's height (ascent + descent).
struct BaseUnits {
    int x = 0;
    int y = 0;
    bool operator==(const BaseUnits&) const = default;
};

// The font a dialog template is shown in. The families are named explicitly so that a
// layout does not depend on the fonts of the machine: "System" (the bold sans of Windows
// dialogs) is Liberation Sans bold, every other face is Liberation Sans, and Korean texts
// are set in NanumGothic. NanumGothic is also the fallback for Hangul in any font.
QFont DialogFont(const ui::DialogTemplate& dialogTemplate, Language language);

BaseUnits ComputeBaseUnits(const QFont& font);

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);

// A rectangle in dialog units in pixels: each edge is converted on its own, so the
// width is right - left after conversion.
QRect DialogToPixels(const ui::Rect& rect, BaseUnits units);
QSize DialogSizeToPixels(int width, int height, BaseUnits units);

}  // namespace quarn::qt

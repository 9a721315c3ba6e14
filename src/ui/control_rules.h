#pragma once
// Rules that every view applies the same way to the controls it realises, so that the
// in-memory view and the widgets cannot drift apart on them.

#include "ui/template.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quarn::ui {

// The kind's name in error reports ("combo box").
const char* KindName(ControlKind kind);

// Whether the keyboard focus can rest on a control of this kind.
bool TakesFocus(ControlKind kind);

// The order of a sorted combo box: 8-bit bytes, letters folded as ASCII.
bool LessNoCase(std::string_view a, std::string_view b);
// The same texts in that order: neither comes before the other.
inline bool EqualNoCase(std::string_view a, std::string_view b) { return !LessNoCase(a, b) && !LessNoCase(b, a); }

// A whole decimal number (optional sign), or nothing.
std::optional<long> ParseNumber(std::string_view text);

// The four fields of an IP address text "a.b.c.d": a blank field or one that is not a
// number is empty, a number above 255 is 255.
using IpFields = std::array<std::optional<std::uint8_t>, 4>;
IpFields ParseIpFields(std::string_view text);

// A combo box template's text holds its first items, one a line.
std::vector<std::string_view> TemplateComboItems(std::string_view text);

}  // namespace quarn::ui

#pragma once
// Names in the file dialogs. A name holding "*" or "?" ("*.qcf") is a pattern that
// filters the files a dialog lists, never the name of a file to write or read.

#include <cstddef>
#include <optional>
#include <string_view>

namespace quarn::ui {

bool IsWildcardName(std::string_view name);

// The part of a path after its last "/".
std::string_view FileNamePart(std::string_view path);

// A path chosen in a file dialog is usable unless its name is a wildcard name.
inline bool IsUsableChosenPath(std::string_view path) { return !IsWildcardName(FileNamePart(path)); }

// The index of the first filter of a file dialog filter text ("Text Files (*.txt)|*.txt;*.log|
// All Files (*.*)|*.*||") that lists pattern among its patterns; nothing when none does.
std::optional<std::size_t> FilterListing(std::string_view filter, std::string_view pattern);

}  // namespace quarn::ui

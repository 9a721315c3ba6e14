#pragma once
// UTF-8 checks for the 8-bit texts of the protocol and the program's own Korean texts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarn {

// The length of the well-formed UTF-8 sequence that starts at text[at] (1 for ASCII),
// or 0 when there is none there: a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate or a code point above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The code points of a well-formed UTF-8 text, or nothing.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

inline bool IsValidUtf8(std::string_view text) { return DecodeUtf8(text).has_value(); }

}  // namespace quarn

#pragma once
// Window texts are 8-bit bytes, as the device protocol is. On screen they become QStrings:
// UTF-8 when the bytes are valid UTF-8 (the Korean texts, plain ASCII), Latin-1 otherwise
// (a device that sends other 8-bit bytes still shows something for each byte). Texts that
// a person types go back as UTF-8.

#include <QString>

#include <string>
#include <string_view>

namespace quarn::qt {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The characters of 8-bit text: UTF-8 when valid, Latin-1 otherwise.
QString FromBytes(std::string_view bytes);
// The bytes of a text typed by a person (UTF-8).
std::string ToBytes(const QString& text);

// Text as a window shows it: "\r\n" is a line break, a lone "\r" shows nothing.
QString DisplayText(std::string_view bytes);

// A caption without its mnemonic marks: "&&" is a literal "&", "&x" shows as "x".
QString WithoutMnemonics(const QString& text);

// A label's text as a name for assistive tools: no mnemonics, line breaks as blanks,
// runs of blanks as one, no trailing colon.
QString AccessibleLabel(const QString& text);

}  // namespace quarn::qt

/*
 * Validates and decodes UTF-8 one sequence at a time. Utf8SequenceLength takes its length from the
 * lead byte and checks the continuation bytes. It then decodes through CodePointAt and rejects
 * overlong forms, surrogates and values above U+10FFFF. DecodeUtf8 walks the text with it and
 * fails at the first bad sequence.
 */
#include "text/utf8.h"

namespace quarn {

namespace {

// The code point of the sequence at text[at] whose length is already known to be valid.
char32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length)
{
    // Keeps the payload bits of the lead byte for each length; index 0 is never used.
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = static_cast<unsigned char>(text[at]) & kLeadMask[length];
    // Each continuation byte adds six bits; for example, E2 82 AC gives 0x2, then 0x82, then
    // 0x20AC.
    for (std::size_t k = 1; k < length; ++k) codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3Fu);
    return codePoint;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    if (lead < 0x80) return 1;
    // Lead bytes C0 and C1 could only start overlong two-byte forms, and F5 to FF only values
    // above U+10FFFF, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
    }
    const char32_t codePoint = CodePointAt(text, at, length);
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Each length has a smallest code point; for example, E0 80 80 decodes to 0, which is below
    // 0x800, so it is overlong.
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text)
{
    std::u32string codePoints;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        // A single bad sequence fails the whole text.
        if (length == 0) return std::nullopt;
        codePoints.push_back(CodePointAt(text, at, length));
        at += length;
    }
    return codePoints;
}

}  // namespace quarn

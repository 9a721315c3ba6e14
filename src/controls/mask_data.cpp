/*
 * BuildMaskPositions turns a mask string into one CMaskData per position. PositionFor maps each
 * mask character to a MaskKind: the four separator characters take the locale's separators, and
 * input kinds start as the placeholder. Accepts and Converted then decide which byte an input
 * position takes and how it is stored.
 */
#include "controls/mask_data.h"

#include <cctype>

namespace quarn {
namespace {

// The <cctype> functions need an unsigned char value, because a negative char is undefined for
// them.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

CMaskData PositionFor(char maskChar, const LocaleSeparators& separators, char placeholder)
{
    switch (maskChar) {
    case '.': return {MaskKind::DecimalSeparator, separators.decimal};
    case ',': return {MaskKind::ThousandsSeparator, separators.thousands};
    case ':': return {MaskKind::TimeSeparator, separators.time};
    case '/': return {MaskKind::DateSeparator, separators.date};
    case '#': return {MaskKind::Digit, placeholder};
    case 'A': return {MaskKind::LetterOrDigit, placeholder};
    case '?': return {MaskKind::Letter, placeholder};
    case '>': return {MaskKind::UpperLetter, placeholder};
    case '<': return {MaskKind::LowerLetter, placeholder};
    case '&': return {MaskKind::AnyCharacter, placeholder};
    default: return {MaskKind::OtherLiteral, maskChar};
    }
}

}  // namespace

// This relies on the input kinds being numbered contiguously from Digit (4) to AnyCharacter (9).
bool CMaskData::IsInputKind(MaskKind kind) { return kind >= MaskKind::Digit && kind <= MaskKind::AnyCharacter; }

bool CMaskData::Accepts(char c) const
{
    const unsigned char b = Byte(c);
    switch (kind_) {
    case MaskKind::Digit: return std::isdigit(b) != 0;
    case MaskKind::LetterOrDigit: return std::isalnum(b) != 0;
    case MaskKind::Letter:
    case MaskKind::UpperLetter:
    case MaskKind::LowerLetter: return std::isalpha(b) != 0;
    // Control bytes below 0x20 and 0x7F are refused; every byte from 0x80 up is taken.
    case MaskKind::AnyCharacter: return (b >= 0x20 && b <= 0x7E) || b >= 0x80;
    default: return false;
    }
}

char CMaskData::Converted(char c) const
{
    if (kind_ == MaskKind::UpperLetter) return static_cast<char>(std::toupper(Byte(c)));
    if (kind_ == MaskKind::LowerLetter) return static_cast<char>(std::tolower(Byte(c)));
    return c;
}

std::vector<CMaskData> BuildMaskPositions(std::string_view mask, const LocaleSeparators& separators, char placeholder)
{
    std::vector<CMaskData> positions;
    positions.reserve(mask.size());
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // A backslash makes the next character literal, so the mask \## gives an Escaped '#' and
        // then one Digit. A final backslash has no next character and becomes an OtherLiteral
        // backslash.
        if (mask[i] == '\\' && i + 1 < mask.size()) {
            positions.emplace_back(MaskKind::Escaped, mask[++i]);
        } else {
            // Literal positions carry their display character from the start; only input positions
            // carry the placeholder.
            positions.push_back(PositionFor(mask[i], separators, placeholder));
        }
    }
    return positions;
}

}  // namespace quarn

#pragma once
// One position of an edit mask: a literal shown in place, or an input position that
// accepts characters of one kind. Characters are 8-bit; digits and letters are told by
// the C library's classification in the current locale.

#include <string_view>
#include <vector>

#include "controls/locale_separators.h"

namespace quarn {

// The kinds by their mask character. The numbers are part of the control's contract.
enum class MaskKind : int {
    DecimalSeparator = 0,    // "."  literal: the locale's decimal separator
    ThousandsSeparator = 1,  // ","  literal: the locale's thousands separator
    TimeSeparator = 2,       // ":"  literal: the locale's time separator
    DateSeparator = 3,       // "/"  literal: the locale's date separator
    Digit = 4,               // "#"  input: a decimal digit
    LetterOrDigit = 5,       // "A"  input: a letter or digit
    Letter = 6,              // "?"  input: a letter
    UpperLetter = 7,         // ">"  input: a letter, stored in upper case
    LowerLetter = 8,         // "<"  input: a letter, stored in lower case
    AnyCharacter = 9,        // "&"  input: 0x20 to 0x7E and 0x80 to 0xFF
    Escaped = 10,            // "\c" literal: c itself
    OtherLiteral = 11,       // any other mask character, shown as itself
};

class CMaskData {
public:
    CMaskData(MaskKind kind, char value) : kind_(kind), value_(value) {}

    MaskKind Kind() const { return kind_; }
    char Value() const { return value_; }
    void SetValue(char value) { value_ = value; }

    bool IsInputPosition() const { return IsInputKind(kind_); }
    // Whether an input position takes c (literals take nothing).
    bool Accepts(char c) const;
    // c as it is stored: upper case for ">", lower case for "<", else unchanged.
    char Converted(char c) const;

    static bool IsInputKind(MaskKind kind);

private:
    MaskKind kind_;
    char value_;
};

// The positions of a mask, one per mask character; an escape pair counts once and a
// trailing escape is a literal backslash. Input positions start as the placeholder.
std::vector<CMaskData> BuildMaskPositions(std::string_view mask, const LocaleSeparators& separators, char placeholder);

}  // namespace quarn

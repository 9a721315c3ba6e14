// The mask model without a window: kinds, placeholder, and the operations on the entered
// characters.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "controls/mask_data.h"
#include "controls/masked_edit.h"

namespace quarn {
namespace {

// Separators unlike the defaults, so that a test sees where each one comes from.
const LocaleSeparators kSeparators{'*', '\'', '.', '-'};
// Six pairs of any-character positions split by five time separators: 17 positions, 12 of which
// take input. Here the separators show as '.', the time separator in kSeparators.
constexpr std::string_view kAddressMask = "&&:&&:&&:&&:&&:&&";

// A model with placeholder "_", a mask and, when given, entered characters.
struct Model {
    // Every Model builds its edit from kSeparators. Separator positions therefore show '*', '\'',
    // '.' and '-' rather than the mask characters.
    COXMaskedEdit edit{kSeparators};

    // The placeholder is set before DefineMask, so empty positions show '_' from the start.
    // Entered text is filled raw from the first input position, so a '_' in it leaves that
    // position empty.
    explicit Model(std::string_view mask, std::string_view entered = {})
    {
        edit.SetPlaceholderChar('_');
        edit.DefineMask(mask);
        if (!entered.empty()) edit.FillFromText(entered, 0, true);
    }
};

struct KindCase {
    std::string_view mask;
    MaskKind kind;
    char value;
};

// Each one-character mask gives exactly one position. Separators take their value from
// kSeparators, whose order the table shows: decimal, thousands, time, date. Input kinds show the
// placeholder, and escapes and other literals show their own character. 'A' is an input kind but
// 'a' is a literal, and a lone backslash with nothing after it stays a literal.
TEST(MaskKinds, EachMaskCharacterMakesItsKind)
{
    const KindCase cases[] = {
        {".", MaskKind::DecimalSeparator, '*'},
        {",", MaskKind::ThousandsSeparator, '\''},
        {":", MaskKind::TimeSeparator, '.'},
        {"/", MaskKind::DateSeparator, '-'},
        {"#", MaskKind::Digit, '_'},
        {"A", MaskKind::LetterOrDigit, '_'},
        {"?", MaskKind::Letter, '_'},
        {">", MaskKind::UpperLetter, '_'},
        {"<", MaskKind::LowerLetter, '_'},
        {"&", MaskKind::AnyCharacter, '_'},
        {"\\#", MaskKind::Escaped, '#'},
        {"\\\\", MaskKind::Escaped, '\\'},
        {"x", MaskKind::OtherLiteral, 'x'},
        {"\\", MaskKind::OtherLiteral, '\\'},
        {"a", MaskKind::OtherLiteral, 'a'},
    };
    for (const KindCase& c : cases) {
        const Model m(c.mask);
        ASSERT_EQ(m.edit.GetPositionCount(), 1) << c.mask;
        const CMaskData& position = m.edit.GetPositions()[0];
        EXPECT_EQ(position.Kind(), c.kind) << c.mask;
        EXPECT_EQ(position.Value(), c.value) << c.mask;
        // Input positions are exactly the kinds numbered 4 through 9. The check uses the enum's
        // numbers rather than naming the six input kinds.
        EXPECT_EQ(position.IsInputPosition(), static_cast<int>(c.kind) >= 4 && static_cast<int>(c.kind) <= 9) << c.mask;
    }
}

TEST(MaskKinds, EscapePairsCountOnceAndATrailingEscapeIsABackslash)
{
    // Seven mask characters make six positions: '(' literal, '\\#' one escaped '#', '#' digit, ')'
    // literal, '&' any character, and the trailing backslash as a literal. Only the digit and the
    // '&' take input, so two placeholders are entered.
    const Model m("(\\##)&\\");
    EXPECT_EQ(m.edit.GetPositionCount(), 6);
    EXPECT_EQ(m.edit.GetDisplayText(), "(#_)_\\");
    EXPECT_EQ(m.edit.GetEnteredText(), "__");

    const Model address(kAddressMask);
    EXPECT_EQ(address.edit.GetPositionCount(), 17);
    // The ':' of the mask shows as '.', the time separator of kSeparators.
    EXPECT_EQ(address.edit.GetDisplayText(), "__.__.__.__.__.__");
}

struct AcceptCase {
    MaskKind kind;
    char c;
    bool accepted;
    char stored;
};

TEST(MaskKinds, InputKindsAcceptAndConvert)
{
    // AnyCharacter refuses NUL, the control characters below 0x20 and 0x7f. It takes space,
    // punctuation and every byte from 0x80 up. UpperLetter and LowerLetter change case when
    // storing, and separator and literal kinds accept nothing.
    const AcceptCase cases[] = {
        {MaskKind::Digit, '7', true, '7'},
        {MaskKind::Digit, 'a', false, 0},
        {MaskKind::LetterOrDigit, 'q', true, 'q'},
        {MaskKind::LetterOrDigit, '3', true, '3'},
        {MaskKind::LetterOrDigit, '-', false, 0},
        {MaskKind::Letter, 'Z', true, 'Z'},
        {MaskKind::Letter, '1', false, 0},
        {MaskKind::UpperLetter, 'b', true, 'B'},
        {MaskKind::UpperLetter, '9', false, 0},
        {MaskKind::LowerLetter, 'Q', true, 'q'},
        {MaskKind::AnyCharacter, ' ', true, ' '},
        {MaskKind::AnyCharacter, '~', true, '~'},
        {MaskKind::AnyCharacter, ':', true, ':'},
        {MaskKind::AnyCharacter, '\x1f', false, 0},
        {MaskKind::AnyCharacter, '\x7f', false, 0},
        {MaskKind::AnyCharacter, '\x80', true, '\x80'},
        {MaskKind::AnyCharacter, '\xff', true, '\xff'},
        {MaskKind::AnyCharacter, '\0', false, 0},
        {MaskKind::TimeSeparator, '5', false, 0},
        {MaskKind::OtherLiteral, 'x', false, 0},
    };
    for (const AcceptCase& c : cases) {
        // A position built straight from a kind and the placeholder, with no mask or edit around
        // it.
        const CMaskData position(c.kind, '_');
        EXPECT_EQ(position.Accepts(c.c), c.accepted) << static_cast<int>(c.kind) << " " << int(c.c);
        if (c.accepted) {
            // Converted is checked only for accepted characters; its result for refused ones is
            // not part of what is tested.
            EXPECT_EQ(position.Converted(c.c), c.stored) << static_cast<int>(c.kind);
        }
    }
}

TEST(SetPlaceholderChar, ReplacesEmptyPositionsAndRefusesLineAndNulCharacters)
{
    // With '1' entered and three input positions empty, the new placeholder '*' redraws only the
    // empty ones. The separator still shows '.'.
    Model m("##:##", "1");
    m.edit.SetPlaceholderChar('*');
    EXPECT_EQ(m.edit.GetPlaceholderChar(), '*');
    EXPECT_EQ(m.edit.GetDisplayText(), "1*.**");
    // Each refused character leaves both the placeholder and the display as they were.
    for (char refused : {'\0', '\n', '\r', '\x7f'}) {
        m.edit.SetPlaceholderChar(refused);
        EXPECT_EQ(m.edit.GetPlaceholderChar(), '*') << int(refused);
        EXPECT_EQ(m.edit.GetDisplayText(), "1*.**") << int(refused);
    }
}

// Before any mask the placeholder is a space and insert mode is on. Nothing is entered, and any
// index, even -3, counts as an input position.
TEST(MaskModel, DefaultsBeforeAnyMask)
{
    COXMaskedEdit edit{kSeparators};
    EXPECT_EQ(edit.GetPlaceholderChar(), ' ');
    EXPECT_TRUE(edit.GetInsertMode());
    EXPECT_FALSE(edit.HasMask());
    EXPECT_EQ(edit.GetEnteredText(), "");
    EXPECT_TRUE(edit.IsBlank());
    EXPECT_TRUE(edit.IsInputPositionAt(-3));
}

struct FillCase {
    std::string_view mask;
    std::string_view before;  // entered text before the fill
    std::string_view text;
    int startIndex;
    bool raw;
    std::string_view entered;  // entered text after it
    bool result;
};

TEST(FillFromText, WalksTheInputPositions)
{
    // Fill writes from the startIndex-th input position on, skipping refused characters and
    // emptying every position past the end of the text. Trace mask '####' holding '9999' with text
    // '12a': '1' and '2' fill two positions, 'a' is refused and the text ends, so the last two
    // become '_' and the result is false. A startIndex past the input count, such as 9 of 4,
    // stores nothing and stays true. A negative one, such as -4, counts as 0.
    const FillCase cases[] = {
        // Plain fill; shorter text leaves placeholders; extra characters are ignored.
        {"&&:&&", "", "ab", 0, true, "ab__", true},
        {"&&:&&", "", "abcdef", 0, true, "abcd", true},
        // startIndex keeps that many entered characters in front of the text.
        {"&&:&&", "wxyz", "ab", 2, true, "wxab", true},
        {"&&:&&", "wx", "ab", 9, true, "wx__", true},
        {"&&:&&", "wxyz", "ab", -4, true, "ab__", true},
        // A placeholder empties its position when raw; it is dropped when not raw.
        {"&&:&&", "", "a_b", 0, true, "a_b_", true},
        {"&&:&&", "", "a_b", 0, false, "ab__", true},
        // Refused characters are skipped and spoil the result; kinds 7 and 8 convert.
        {"##", "", "1x2", 0, true, "12", false},
        {"><", "", "aB", 0, true, "Ab", true},
        {"?#", "", "5a5", 0, true, "a5", false},
        // Running out while skipping empties that position and the rest: nothing stale.
        {"####", "9999", "12a", 0, true, "12__", false},
        {"&&:&&", "abcd", "x\x7f", 0, true, "x___", false},
    };
    for (const FillCase& c : cases) {
        Model m(c.mask, c.before);
        const bool result = m.edit.FillFromText(c.text, c.startIndex, c.raw);
        EXPECT_EQ(m.edit.GetEnteredText(), c.entered) << c.mask << " " << c.text;
        EXPECT_EQ(result, c.result) << c.mask << " " << c.text;
    }
}

struct PositionCase {
    int from;
    int next;
    int previous;
    bool input;
};

// Next gives the input position at or after from, or the count 7 when none follows. Previous gives
// from itself on an input position, otherwise one past the nearest input position before it: from
// 4 that is 2, giving 3. With none before, as from 0 or -5, it gives the first input position, 1.
// Indices at or past 7 come back unchanged from both.
TEST(InputPositions, NextPreviousAndIsInputPositionAt)
{
    // Positions: 0 "(", 1 "#", 2 "#", 3 ")", 4 "-", 5 "#", 6 "x"
    const Model m("(##)-#x");
    const PositionCase cases[] = {
        {-5, 1, 1, false}, {0, 1, 1, false}, {1, 1, 1, true},  {2, 2, 2, true},  {3, 5, 3, false},
        {4, 5, 3, false},  {5, 5, 5, true},  {6, 7, 6, false}, {7, 7, 7, false}, {9, 9, 9, false},
    };
    for (const PositionCase& c : cases) {
        EXPECT_EQ(m.edit.NextInputPosition(c.from), c.next) << c.from;
        EXPECT_EQ(m.edit.PreviousInputPosition(c.from), c.previous) << c.from;
        EXPECT_EQ(m.edit.IsInputPositionAt(c.from), c.input) << c.from;
    }
}

TEST(InputPositions, FirstOpenPositionAndIsBlank)
{
    struct Case {
        std::string_view entered;
        int from;
        int open;
    };
    // FirstOpenPosition gives the display index of the first empty input position at or after
    // from, or the count 17 when none is open. '0011' fills display positions 0, 1, 3 and 4, so 6
    // is first open, and eleven characters leave only 16. From 2 in '0_1122334455' the gap at 1
    // lies behind, so the result is 17. A from of -3 acts as 0.
    const Case cases[] = {
        {"", 0, 0},
        {"0", 0, 1},
        {"0011", 0, 6},
        {"00112233445", 0, 16},
        {"001122334455", 0, 17},
        {"0_1122334455", 0, 1},
        {"0_1122334455", 2, 17},
        {"0011", -3, 6},
        {"", 40, 17},
    };
    for (const Case& c : cases) {
        const Model m(kAddressMask, c.entered);
        EXPECT_EQ(m.edit.FirstOpenPosition(c.from), c.open) << c.entered << " from " << c.from;
        // IsBlank holds exactly when nothing was entered.
        EXPECT_EQ(m.edit.IsBlank(), c.entered.empty()) << c.entered;
    }
}

struct RemoveCase {
    int start;
    int end;
    int count;
    std::string_view entered;
};

TEST(RemoveRange, RemovesInputCharactersAndShiftsTheRestLeft)
{
    // Each case starts from the full address '001122334455'. Start and end are display indices
    // with end exclusive, and the count is of input positions removed; the rest shifts left and
    // '_' fills the tail. Range 1 to 4 covers inputs 1 and 3 around the separator at 2, so two go.
    // A range holding only a separator, an empty range or a reversed one removes nothing, and -4
    // and 40 are clamped to the field.
    const RemoveCase cases[] = {
        {0, 1, 1, "01122334455_"},   {2, 3, 0, "001122334455"},   {1, 4, 2, "0122334455__"},
        {0, 17, 12, "____________"}, {15, 17, 2, "0011223344__"}, {5, 5, 0, "001122334455"},
        {-4, 1, 1, "01122334455_"},  {16, 40, 1, "00112233445_"}, {9, 3, 0, "001122334455"},
    };
    for (const RemoveCase& c : cases) {
        Model m(kAddressMask, "001122334455");
        EXPECT_EQ(m.edit.RemoveRange(c.start, c.end), c.count) << c.start << "-" << c.end;
        EXPECT_EQ(m.edit.GetEnteredText(), c.entered) << c.start << "-" << c.end;
    }
}

struct InsertCase {
    std::string_view mask;
    std::string_view before;
    int pos;
    char c;
    int result;
    std::string_view entered;
};

TEST(InsertAt, InsertsBeforeTheFirstInputPositionAtOrAfterPos)
{
    // InsertAt shifts later entered characters right, dropping the last one, and returns the
    // display index it used. It returns -1 and changes nothing when no input position lies at or
    // after pos, when the character is refused, or when a shifted character would be refused by
    // its new position.
    const InsertCase cases[] = {
        {"&&:&&", "abcd", 0, 'x', 0, "xabc"},
        {"&&:&&", "abcd", 2, 'x', 3, "abxc"},  // pos 2 is the separator: goes to 3
        {"&&:&&", "ab", 3, 'x', 3, "abx_"},
        {"&&:&&", "abcd", 5, 'x', -1, "abcd"},  // no input position at or after 5
        {"&&:&&", "abcd", 1, '\x7f', -1, "abcd"},
        {"&&:&&", "abcd", 1, '\x01', -1, "abcd"},
        {"#?", "1a", 0, '2', -1, "1a"},  // "1" would land on a letter position
        {"><", "", 0, 'q', 0, "Q_"},
        {"&&", "ab", 0, '_', 0, "_a"},  // the placeholder inserts an empty position
    };
    for (const InsertCase& c : cases) {
        Model m(c.mask, c.before);
        EXPECT_EQ(m.edit.InsertAt(c.pos, c.c), c.result) << c.mask << " " << c.pos << " " << int(c.c);
        EXPECT_EQ(m.edit.GetEnteredText(), c.entered) << c.mask << " " << c.pos << " " << int(c.c);
    }
}

TEST(ReplaceAt, StoresAtAnInputPositionOnly)
{
    // ReplaceAt returns pos unchanged and stores nothing when pos is not an input position, as
    // with the separator at 2, -2 or 9. It returns -1 only when an input position refuses the
    // character. '_' empties a position, and '>' stores 'z' as 'Z'.
    const InsertCase cases[] = {
        {"&&:&&", "abcd", 0, 'x', 0, "xbcd"},   {"&&:&&", "abcd", 2, 'x', 2, "abcd"},  // a literal: pos back, nothing stored
        {"&&:&&", "abcd", -2, 'x', -2, "abcd"}, {"&&:&&", "abcd", 9, 'x', 9, "abcd"}, {"&&:&&", "abcd", 4, '\x7f', -1, "abcd"},
        {"&&:&&", "abcd", 4, '_', 4, "abc_"},   {"#>", "1A", 1, 'z', 1, "1Z"},        {"#>", "1A", 0, 'z', -1, "1A"},
    };
    for (const InsertCase& c : cases) {
        Model m(c.mask, c.before);
        EXPECT_EQ(m.edit.ReplaceAt(c.pos, c.c), c.result) << c.mask << " " << c.pos;
        EXPECT_EQ(m.edit.GetEnteredText(), c.entered) << c.mask << " " << c.pos;
    }
}

TEST(DefineMask, ReplacesAllPositions)
{
    Model m(kAddressMask, "0011");
    // The new mask drops the old positions together with their entered characters. Its '/' shows
    // as '-', the date separator of kSeparators.
    m.edit.DefineMask("##/##");
    EXPECT_EQ(m.edit.GetDisplayText(), "__-__");
    m.edit.DefineMask("");
    EXPECT_FALSE(m.edit.HasMask());
    EXPECT_EQ(m.edit.GetPositionCount(), 0);
}

}  // namespace
}  // namespace quarn

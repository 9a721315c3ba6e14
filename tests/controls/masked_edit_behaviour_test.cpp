// The editing behaviour of the address field, driven through an in-memory edit control.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "controls/masked_edit.h"
#include "fake_edit_host.h"
#include "masked_edit_suite.h"

namespace quarn {
namespace {

using masked_edit_suite::HostFactory;
using masked_edit_suite::MaskedEditSuite;
using testing::FakeEditHost;

constexpr std::string_view kAddressMask = "&&:&&:&&:&&:&&:&&";
// The address field with the default separators, which show the time separator as ':': all empty,
// then all twelve characters entered.
constexpr std::string_view kEmpty = "__:__:__:__:__:__";
constexpr std::string_view kFull = "00:11:22:33:44:55";

// The address field as the dialogs set it up: placeholder "_", then the mask, then the
// window; optionally with entered characters.
struct AddressField {
    COXMaskedEdit edit;
    FakeEditHost host;

    // Placeholder and mask come before Bind, so the window first shows the empty mask. Counters
    // are reset last so that each test counts only the notifications and beeps of its own actions.
    explicit AddressField(std::string_view entered = {}, LocaleSeparators separators = {}) : edit(separators)
    {
        edit.SetPlaceholderChar('_');
        edit.DefineMask(kAddressMask);
        host.Bind(edit);
        if (!entered.empty()) edit.FillFromText(entered, 0, true);
        host.ResetCounters();
    }
};

TEST(MaskedEditTyping, AttachingShowsTheEmptyMaskWithTheCaretAtTheStart)
{
    AddressField f;
    EXPECT_EQ(f.host.text, kEmpty);
    EXPECT_EQ(f.host.caret, 0);
}

TEST(MaskedEditTyping, FourCharactersFillTwoPairsAndTheCaretSkipsTheSeparator)
{
    AddressField f;
    // Each pair fills two input positions. After the fourth character the caret skips the
    // separator at 5 and lands on 6, with the anchor alongside, so nothing is selected.
    f.host.Type("0011");
    EXPECT_EQ(f.host.text, "00:11:__:__:__:__");
    EXPECT_EQ(f.edit.GetEnteredText(), "0011________");
    EXPECT_EQ(f.host.caret, 6);
    EXPECT_EQ(f.host.anchor, 6);
    EXPECT_EQ(f.host.beeps, 0);
    // One EN_UPDATE and one EN_CHANGE per character.
    EXPECT_EQ(f.host.updates, 4);
    EXPECT_EQ(f.host.changes, 4);
}

// Insert only flips the mode; defaultKeys stays empty because the key never reaches the edit
// control.
TEST(MaskedEditTyping, InsertKeyTogglesAndIsNotPassedOn)
{
    AddressField f;
    f.host.Press(EditKey::Insert);
    EXPECT_FALSE(f.edit.GetInsertMode());
    f.host.Press(EditKey::Insert);
    EXPECT_TRUE(f.edit.GetInsertMode());
    EXPECT_TRUE(f.host.defaultKeys.empty());
}

TEST(MaskedEditTyping, DelAndControlCharactersAreRefused)
{
    AddressField f("0011");
    f.host.PutCaret(6);
    // Del (0x7f) is refused: one beep, the caret stays at 6, and no EN_UPDATE is raised.
    f.host.Type("\x7f");
    EXPECT_EQ(f.host.text, "00:11:__:__:__:__");
    EXPECT_EQ(f.host.caret, 6);
    EXPECT_EQ(f.host.beeps, 1);
    EXPECT_EQ(f.host.updates, 0);

    // Control characters go to the edit control, which does not put them in the text.
    f.host.Type("\x01\x1b\t");
    EXPECT_EQ(f.host.text, "00:11:__:__:__:__");
    EXPECT_EQ(f.host.defaultChars, (std::vector<unsigned char>{0x01, 0x1b, '\t'}));
    // Nor does the mask take them from any other way in.
    EXPECT_EQ(f.edit.InsertAt(6, '\x01'), -1);
    EXPECT_EQ(f.edit.ReplaceAt(6, '\x1f'), -1);
    EXPECT_EQ(f.edit.GetEnteredText(), "0011________");
}

TEST(MaskedEditTyping, CharacterOnASeparatorBeepsAndMovesTheCaretOn)
{
    AddressField f("0011");
    // Position 2 is the separator. The character is not stored, one beep sounds, and the caret
    // moves past the separator to 3.
    f.host.PutCaret(2);
    f.host.Type("9");
    EXPECT_EQ(f.host.text, "00:11:__:__:__:__");
    EXPECT_EQ(f.host.beeps, 1);
    EXPECT_EQ(f.host.caret, 3);
}

struct SelectionTypingCase {
    int start;
    int end;
    char c;
    std::string_view display;
    int caretAfter;
    int beeps;
};

TEST(MaskedEditTyping, CharacterReplacesTheSelection)
{
    // The selection's input characters are removed first, then the character goes in at the
    // selection start. For 0-5 on the full address '0','0','1','1' go, leaving '22334455____'. 'x'
    // is then inserted at 0 and the caret ends at 1. A selection holding only a separator removes
    // nothing and beeps like a character typed on a separator. A refused character keeps the
    // selection as it was.
    const SelectionTypingCase cases[] = {
        {0, 5, 'x', "x2:23:34:45:5_:__", 1, 0},
        {3, 8, 'y', "00:y3:34:45:5_:__", 4, 0},
        {2, 3, 'z', "00:11:22:33:44:55", 3, 1},      // only a separator selected
        {0, 5, '\x7f', "00:11:22:33:44:55", -1, 1},  // refused: the selection stays
    };
    for (const SelectionTypingCase& c : cases) {
        AddressField f("001122334455");
        f.host.Select(c.start, c.end);
        f.host.Type(std::string(1, c.c));
        EXPECT_EQ(f.host.text, c.display) << c.start << "-" << c.end;
        EXPECT_EQ(f.host.beeps, c.beeps) << c.start << "-" << c.end;
        // A negative caretAfter marks the case where the selection itself must survive.
        if (c.caretAfter >= 0) {
            EXPECT_EQ(f.host.caret, c.caretAfter) << c.start << "-" << c.end;
            EXPECT_EQ(f.host.anchor, c.caretAfter) << c.start << "-" << c.end;
        } else {
            EXPECT_EQ(f.host.Selection().start, c.start);
            EXPECT_EQ(f.host.Selection().end, c.end);
        }
    }
}

struct RemovalCase {
    std::string_view entered;
    int start;
    int end;
    std::string_view display;
    int caretAfter;
};

TEST(MaskedEditDeletion, BackspaceRemovesTheNearestInputCharacterBefore)
{
    // Backspace removes the selected input positions, or else the nearest input position before
    // the caret; later characters shift left and the caret goes to the removed position. From 6
    // the separator at 5 is passed and input 4 goes. With only the separator 2-3 selected, input 1
    // goes. At 17 the empty position 16 is removed, so the text looks unchanged while the caret
    // moves back.
    const RemovalCase cases[] = {
        {"0011", 0, 0, "00:11:__:__:__:__", 0},  // first input position: nothing
        {"0011", 6, 6, "00:1_:__:__:__:__", 4},  // just after a separator: the one before it
        {"0011", 5, 5, "00:1_:__:__:__:__", 4},    {"001122", 1, 1, "01:12:2_:__:__:__", 0},
        {"001122", 2, 3, "01:12:2_:__:__:__", 1},  // separator selected: the one before it
        {"001122", 1, 4, "01:22:__:__:__:__", 1},  {"001122334455", 0, 17, kEmpty, 0},
        {"0011", 17, 17, "00:11:__:__:__:__", 16},  // an empty position is removed too
    };
    for (const RemovalCase& c : cases) {
        AddressField f(c.entered);
        f.host.Select(c.start, c.end);
        f.host.Type("\b");
        EXPECT_EQ(f.host.text, c.display) << c.entered << " " << c.start << "-" << c.end;
        EXPECT_EQ(f.host.caret, c.caretAfter) << c.entered << " " << c.start << "-" << c.end;
    }
}

TEST(MaskedEditDeletion, DeleteRemovesTheNearestInputCharacterAtOrAfter)
{
    // Delete removes the nearest input position at or after the caret. From the separator at 2 it
    // takes 3 and leaves the caret there, and with only separator 5 selected it takes 6. Delete
    // never reaches the edit control.
    const RemovalCase cases[] = {
        {"001122", 2, 2, "00:12:2_:__:__:__", 3},                                               // across a separator
        {"001122", 0, 0, "01:12:2_:__:__:__", 0}, {"001122", 17, 17, "00:11:22:__:__:__", 17},  // at the end: nothing
        {"001122", 5, 6, "00:11:2_:__:__:__", 6},  // separator selected: the one after it
        {"001122", 1, 4, "01:22:__:__:__:__", 1}, {"001122334455", 16, 17, "00:11:22:33:44:5_", 16},
    };
    for (const RemovalCase& c : cases) {
        AddressField f(c.entered);
        f.host.Select(c.start, c.end);
        f.host.Press(EditKey::Delete);
        EXPECT_EQ(f.host.text, c.display) << c.entered << " " << c.start << "-" << c.end;
        EXPECT_EQ(f.host.caret, c.caretAfter) << c.entered << " " << c.start << "-" << c.end;
        EXPECT_TRUE(f.host.defaultKeys.empty());
    }
}

TEST(MaskedEditDeletion, BackspaceFromAFullFieldToEmpty)
{
    AddressField f("001122334455");
    f.host.PutCaret(17);
    // Fourteen presses for twelve characters. The last two land on the first input position, where
    // Backspace does nothing.
    for (int i = 0; i < 14; ++i) f.host.Type("\b");
    EXPECT_EQ(f.host.text, kEmpty);
    EXPECT_EQ(f.host.caret, 0);
    EXPECT_TRUE(f.edit.IsBlank());
}

struct KeyCase {
    EditKey key;
    bool shift;
    int anchor;
    int caret;
    int anchorAfter;
    int caretAfter;
};

TEST(MaskedEditKeys, CaretMovesSkipSeparatorsUnlessShiftIsHeld)
{
    // Each caret key is passed on to the edit control, and the caret it leaves is then adjusted. A
    // rightward move that stops before a separator goes on past it, so Right from 1 ends at 3 and
    // Down from 4 at 6. A leftward move stays just after the pair, so Left from 3 ends at 2 and Up
    // from 4 at 3. With Shift the edit control's selection is kept as it is.
    const KeyCase cases[] = {
        {EditKey::Right, false, 1, 1, 3, 3},                                      // onto the separator, then past it
        {EditKey::Down, false, 4, 4, 6, 6},  {EditKey::Right, true, 1, 1, 1, 2},  // Shift: the edit control's selection stays
        {EditKey::Left, false, 3, 3, 2, 2},                                       // just after the pair before
        {EditKey::Up, false, 4, 4, 3, 3},    {EditKey::Left, true, 4, 4, 4, 3},   {EditKey::Home, false, 9, 9, 0, 0},
        {EditKey::Home, true, 9, 9, 9, 0},   {EditKey::End, false, 3, 3, 17, 17},
    };
    for (const KeyCase& c : cases) {
        AddressField f("001122334455");
        f.host.Select(c.anchor, c.caret);
        f.host.Press(c.key, c.shift);
        EXPECT_EQ(f.host.anchor, c.anchorAfter) << static_cast<int>(c.key) << " shift " << c.shift;
        EXPECT_EQ(f.host.caret, c.caretAfter) << static_cast<int>(c.key) << " shift " << c.shift;
        EXPECT_EQ(f.host.defaultKeys, std::vector<EditKey>{c.key});
    }
}

TEST(MaskedEditKeys, HomeGoesToTheFirstInputPositionOfAMaskThatStartsWithLiterals)
{
    COXMaskedEdit edit{LocaleSeparators{}};
    FakeEditHost host;
    edit.SetPlaceholderChar('_');
    edit.DefineMask("(###) ###");
    host.Bind(edit);
    // Home lands on 1, the first input position after '('. Left from there stays at 1 instead of
    // moving onto the literal.
    host.PutCaret(6);
    host.Press(EditKey::Home);
    EXPECT_EQ(host.caret, 1);
    host.PutCaret(1);
    host.Press(EditKey::Left);
    EXPECT_EQ(host.caret, 1);
}

struct PasteCase {
    std::string_view entered;
    int start;
    int end;
    std::string_view clipboard;
    std::string_view display;
    int caretAfter;
};

TEST(MaskedEditClipboard, PasteReadsTheTextIntoTheInputPositions)
{
    // Paste removes any selected input characters, then reads only the first line of the clipboard
    // into the input positions at the caret, moving entered characters on. A mask literal is
    // matched where the display has one, so '00:11:22:33:44:55' pastes as itself and ':22:33' at 5
    // first meets the separator. A literal out of place is stored as input, as in '0:1'.
    // Placeholders and refused characters are skipped, and the caret ends past the last stored
    // character and any separator after it.
    const PasteCase cases[] = {
        {"", 0, 0, "001122334455", kFull, 17},
        {"", 0, 0, "00:11:22:33:44:55", kFull, 17},  // a copied address pastes as itself
        {"", 0, 0, "0011", "00:11:__:__:__:__", 6},
        {"0011", 6, 6, "2233", "00:11:22:33:__:__", 12},
        {"0011", 5, 5, ":22:33", "00:11:22:33:__:__", 12},  // caret before a separator
        {"0011", 2, 2, "xy", "00:xy:11:__:__:__", 9},       // the entered text moves on
        {"001122", 3, 5, "AB", "00:AB:22:__:__:__", 9},     // replaces the selection
        {"", 0, 0, "0:1", "0::1_:__:__:__:__", 4},          // a separator out of place is input
        {"", 0, 0, "00 11", "00: 1:1_:__:__:__", 7},
        {"", 0, 0, "0011\r\n2233", "00:11:__:__:__:__", 6},  // first line only
        {"", 0, 0, "0_1", "01:__:__:__:__:__", 3},           // placeholders are dropped
        {"", 0, 0,
         "0\x01"
         "1",
         "01:__:__:__:__:__", 3},                    // refused characters skipped
        {"0011", 0, 0, "", "00:11:__:__:__:__", 0},  // nothing to paste
    };
    for (const PasteCase& c : cases) {
        AddressField f(c.entered);
        f.host.clipboard = std::string(c.clipboard);
        f.host.Select(c.start, c.end);
        f.edit.OnPaste();
        EXPECT_EQ(f.host.text, c.display) << c.clipboard;
        EXPECT_EQ(f.host.caret, c.caretAfter) << c.clipboard;
        EXPECT_EQ(f.host.anchor, c.caretAfter) << c.clipboard;
    }
}

TEST(MaskedEditClipboard, PasteFullAddressCompletesTheField)
{
    AddressField f;
    EXPECT_NE(f.edit.FirstOpenPosition(0), 17);
    f.host.clipboard = "001122334455";
    // However many characters it stores, one paste raises a single EN_UPDATE and a single
    // EN_CHANGE. It fills every input position, so FirstOpenPosition reaches the count 17.
    f.host.Type("\x16");  // Ctrl+V
    EXPECT_EQ(f.edit.GetEnteredText(), "001122334455");
    EXPECT_EQ(f.edit.FirstOpenPosition(0), 17);
    EXPECT_EQ(f.host.updates, 1);
    EXPECT_EQ(f.host.changes, 1);
}

TEST(MaskedEditClipboard, CopyCutAndClear)
{
    AddressField f("001122334455");
    f.host.Select(0, 5);
    // Copy puts the selected display text, separators included, on the clipboard and changes
    // nothing.
    f.host.Type("\x03");  // Ctrl+C
    EXPECT_EQ(f.host.clipboard, "00:11");
    EXPECT_EQ(f.host.text, kFull);

    f.host.Select(3, 8);
    // Cut copies '11:22' from 3 to 8, then removes those four input characters, shifting the rest
    // left; the caret goes to the selection start.
    f.host.Type("\x18");  // Ctrl+X
    EXPECT_EQ(f.host.clipboard, "11:22");
    EXPECT_EQ(f.host.text, "00:33:44:55:__:__");
    EXPECT_EQ(f.host.caret, 3);

    f.host.Select(0, 2);
    // Clear removes like Cut but leaves the clipboard alone.
    f.edit.OnClear();
    EXPECT_EQ(f.host.clipboard, "11:22");
    EXPECT_EQ(f.host.text, "33:44:55:__:__:__");
    EXPECT_EQ(f.host.caret, 0);

    // A copied address pastes back into an empty field as the same address.
    AddressField source("A1B2C3D4E5F6");
    source.host.Select(0, 17);
    source.edit.OnCopy();
    AddressField target;
    target.host.clipboard = source.host.clipboard;
    target.edit.OnPaste();
    EXPECT_EQ(target.host.text, "A1:B2:C3:D4:E5:F6");
}

TEST(MaskedEditClipboard, CutAndClearWithoutSelectionDoNothing)
{
    AddressField f("0011");
    f.host.clipboard = "kept";
    f.host.PutCaret(2);
    // With a caret and no selection, Cut and Clear touch neither the clipboard nor the text, and
    // raise no notification.
    f.edit.OnCut();
    f.edit.OnClear();
    EXPECT_EQ(f.host.clipboard, "kept");
    EXPECT_EQ(f.host.text, "00:11:__:__:__:__");
    EXPECT_EQ(f.host.caret, 2);
    EXPECT_EQ(f.host.updates, 0);
}

struct SetTextCase {
    std::string_view entered;
    std::string_view text;
    std::string_view display;
};

TEST(MaskedEditSetText, TextFromOutsideLosesTheMaskLiteralsWhereTheyFit)
{
    // Text from outside is read into an emptied field, so nothing of the old entered text survives
    // and the caret always ends at 0. A ':' lands on a separator where the display has one and is
    // input elsewhere; '0:11' stores '0', ':', '1', '1'. '_' is skipped and a refused 0x7f is
    // dropped.
    const SetTextCase cases[] = {
        {"", "00:11:22:33:44:55", kFull},
        {"", "001122334455", kFull},
        {"998877665544", "00:11", "00:11:__:__:__:__"},
        {"998877665544", "", kEmpty},
        {"", "00:11:2233", "00:11:22:33:__:__"},
        {"", "0:11", "0::11:__:__:__:__"},  // ":" out of place is input
        {"", "__:__:__:__:__:__", kEmpty},  // the empty display reads back empty
        {"", "00:11:__:__:__:__", "00:11:__:__:__:__"},
        {"998877665544", "0011\x7f", "00:11:__:__:__:__"},  // nothing of the old text stays
    };
    for (const SetTextCase& c : cases) {
        AddressField f(c.entered);
        f.host.SetTextFromOutside(c.text);
        EXPECT_EQ(f.host.text, c.display) << c.text;
        EXPECT_EQ(f.host.caret, 0) << c.text;
    }
}

TEST(MaskedEditSetText, RaisesUpdateButNoChange)
{
    AddressField f;
    // Setting text from outside raises EN_UPDATE only. A later edit by key raises both
    // notifications.
    f.host.SetTextFromOutside("00:11:22:33:44:55");
    EXPECT_EQ(f.host.updates, 1);
    EXPECT_EQ(f.host.changes, 0);
    // Typing afterwards notifies both again.
    f.host.PutCaret(0);
    f.host.Press(EditKey::Delete);
    EXPECT_EQ(f.host.updates, 2);
    EXPECT_EQ(f.host.changes, 1);
}

// A window whose every text set goes through the control first, as a toolkit widget
// that overrides its text setter would do.
class RoutingHost : public FakeEditHost {
public:
    COXMaskedEdit* edit = nullptr;
    int routed = 0;
    // Every window text set, the control's own included, goes through OnSetText first; the base
    // host stores the text only when OnSetText returns false. edit must be set before Bind, since
    // Bind already sets the text.
    void SetWindowText(const std::string& t) override
    {
        ++routed;
        if (!edit->OnSetText(t)) FakeEditHost::SetWindowText(t);
    }
};

TEST(MaskedEditSetText, ControlsOwnTextGoesStraightToTheEditControl)
{
    COXMaskedEdit edit{LocaleSeparators{}};
    RoutingHost host;
    host.edit = &edit;
    edit.SetPlaceholderChar('_');
    edit.DefineMask(kAddressMask);
    host.Bind(edit);
    host.Type("0011");
    EXPECT_EQ(host.text, "00:11:__:__:__:__");
    EXPECT_EQ(host.routed, 5);  // the empty mask, then one set per character
    EXPECT_EQ(host.changes, 5);
    host.SetWindowText("22:33");  // from outside: converted
    EXPECT_EQ(host.text, "22:33:__:__:__:__");
}

TEST(MaskedEditNotifications, NoNotificationWithoutAChange)
{
    // Backspace at the first position, a Right move, Delete at the end and Refresh with nothing
    // changed all leave the text as it was. None of them raise EN_UPDATE or EN_CHANGE.
    AddressField f("0011");
    f.host.PutCaret(0);
    f.host.Type("\b");
    f.host.Press(EditKey::Right);
    f.host.PutCaret(17);
    f.host.Press(EditKey::Delete);
    f.edit.Refresh(0);
    EXPECT_EQ(f.host.updates, 0);
    EXPECT_EQ(f.host.changes, 0);
}

TEST(MaskedEditFocus, TabbingInPutsTheCaretAtTheFirstInputPosition)
{
    COXMaskedEdit edit{LocaleSeparators{}};
    FakeEditHost host;
    edit.SetPlaceholderChar('_');
    edit.DefineMask("(###) ###");
    host.Bind(edit);
    // Tabbing in with no selection puts anchor and caret on the first input position, 1, after
    // '('.
    host.TabIn();
    EXPECT_EQ(host.anchor, 1);
    EXPECT_EQ(host.caret, 1);
    // A partial selection at focus time stays.
    host.focused = false;
    host.Select(2, 4);
    // Focus arriving with the partial selection 2-4 leaves that selection untouched.
    edit.OnSetFocus();
    EXPECT_EQ(host.anchor, 2);
    EXPECT_EQ(host.caret, 4);
}

struct ClickCase {
    std::string_view entered;
    bool focused;
    bool handled;
    int caretAfter;
};

TEST(MaskedEditFocus, ClickIntoABlankFieldStartsAtTheFirstPosition)
{
    // OnLButtonDown handles a click only when the field is blank and not focused. It then takes
    // focus and puts the caret on the first input position, 0. Otherwise it returns false and the
    // edit control places the caret, so the caret is checked only in the handled case.
    const ClickCase cases[] = {
        {"", false, true, 0},
        {"0011", false, false, 9},  // the edit control places the caret where clicked
        {"", true, false, 9},
    };
    for (const ClickCase& c : cases) {
        AddressField f(c.entered);
        f.host.focused = c.focused;
        f.host.PutCaret(9);
        EXPECT_EQ(f.edit.OnLButtonDown(), c.handled) << c.entered << " " << c.focused;
        // Focus is held afterwards exactly when the click was handled or the field had focus
        // already.
        EXPECT_EQ(f.host.focused, c.handled || c.focused);
        if (c.handled) {
            EXPECT_EQ(f.host.caret, c.caretAfter);
        }
    }
}

TEST(MaskedEditFocus, FocusLossSendsAValidRecordAndLetsGo)
{
    AddressField f("0011");
    f.host.focused = true;
    f.host.PutCaret(6);
    // With no answer set, the single record keeps valid and validate at 1 and caret position 0.
    // The focus then goes, and nothing beeps.
    f.host.LoseFocus();
    ASSERT_EQ(f.host.focusLost.size(), 1u);
    EXPECT_EQ(f.host.focusLost[0].valid, 1);
    EXPECT_EQ(f.host.focusLost[0].validate, 1);
    EXPECT_EQ(f.host.focusLost[0].caretPosition, 0);
    EXPECT_TRUE(f.edit.IsContentValid());
    EXPECT_FALSE(f.host.focused);
    EXPECT_EQ(f.host.beeps, 0);
    // The notification code is pinned to a fixed value.
    EXPECT_EQ(kMaskedEditFocusLostCode, 33078);
}

TEST(MaskedEditFocus, RefusedFocusLossTakesTheFocusBack)
{
    AddressField f("0011");
    // The answer clears valid and asks for caret 5, a separator. The control beeps, takes the
    // focus back and moves the caret on to input position 6.
    f.host.answerFocusLost = [](MaskedEditFocusLost& record) {
        record.valid = 0;
        record.caretPosition = 5;
    };
    f.host.focused = true;
    f.host.LoseFocus();
    EXPECT_TRUE(f.host.focused);
    EXPECT_EQ(f.host.beeps, 1);
    EXPECT_EQ(f.host.caret, 6);  // the first input position at or after 5
}

class PickyEdit : public COXMaskedEdit {
public:
    using COXMaskedEdit::COXMaskedEdit;
    // Valid only when no input position is open, that is when all twelve are filled.
    bool IsContentValid() const override { return FirstOpenPosition(0) == GetPositionCount(); }
};

TEST(MaskedEditFocus, InvalidContentKeepsTheFocus)
{
    PickyEdit edit{LocaleSeparators{}};
    FakeEditHost host;
    edit.SetPlaceholderChar('_');
    edit.DefineMask(kAddressMask);
    host.Bind(edit);
    host.SetTextFromOutside("0011");
    host.focused = true;
    // With four of twelve entered the focus stays and one beep sounds. Once the field is full the
    // focus goes and no second beep follows.
    host.LoseFocus();
    EXPECT_TRUE(host.focused);
    EXPECT_EQ(host.beeps, 1);

    host.SetTextFromOutside("001122334455");
    host.LoseFocus();
    EXPECT_FALSE(host.focused);
    EXPECT_EQ(host.beeps, 1);
}

TEST(MaskedEditWithoutMask, BehavesAsAPlainEdit)
{
    COXMaskedEdit edit{LocaleSeparators{}};
    FakeEditHost host;
    host.Bind(edit);
    // With no mask, text set from outside is both shown and entered as is, and the placeholder
    // changes nothing. A typed '!' and Delete are handled by the edit control, with Delete passed
    // on unchanged. Cut and paste move plain text, and a click is never handled.
    host.SetTextFromOutside("hello");
    EXPECT_EQ(host.text, "hello");
    EXPECT_EQ(edit.GetEnteredText(), "hello");
    EXPECT_FALSE(edit.IsBlank());
    // The placeholder has nothing to show: the text stays.
    edit.SetPlaceholderChar('_');
    EXPECT_EQ(host.text, "hello");
    host.PutCaret(5);
    host.Type("!");
    host.Press(EditKey::Delete);
    EXPECT_EQ(host.text, "hello!");
    EXPECT_EQ(host.defaultKeys, std::vector<EditKey>{EditKey::Delete});
    host.Select(0, 5);
    edit.OnCut();
    EXPECT_EQ(host.clipboard, "hello");
    EXPECT_EQ(host.text, "!");
    host.PutCaret(0);
    edit.OnPaste();
    EXPECT_EQ(host.text, "hello!");
    EXPECT_EQ(host.caret, 5);
    EXPECT_FALSE(edit.OnLButtonDown());

    // Defining a mask shows it; taking it away clears the window.
    edit.DefineMask("##");
    EXPECT_EQ(host.text, "__");
    edit.DefineMask("");
    EXPECT_EQ(host.text, "");
    EXPECT_TRUE(edit.IsBlank());
}

TEST(MaskedEditWindow, ModelWithoutWindowLeavesNoTraceUntilAttached)
{
    COXMaskedEdit edit{LocaleSeparators{}};
    edit.SetPlaceholderChar('_');
    edit.DefineMask(kAddressMask);
    edit.FillFromText("0011", 0, true);
    // Everything before Bind acts on the model alone. The caret placed at 5 is not kept: Bind
    // replaces 'before' with the mask text and puts the caret at 0.
    edit.PlaceCaret(5);
    EXPECT_EQ(edit.GetDisplayText(), "00:11:__:__:__:__") << "the model works without a window";
    FakeEditHost host;
    host.text = "before";
    host.Bind(edit);
    EXPECT_EQ(host.text, "00:11:__:__:__:__");
    EXPECT_EQ(host.caret, 0);
}

// ---- the cases every host of the field passes, on this in-memory edit ----

class BehaviourHost : public masked_edit_suite::AddressFieldHost {
public:
    void Build(const LocaleSeparators& separators) override
    {
        // The old edit is destroyed first, before the host it was attached to is replaced. The new
        // edit gets the given separators, the host is marked focused before Bind, and counters are
        // reset so the suite sees only its own actions.
        edit_.reset();
        host_ = std::make_unique<FakeEditHost>();
        edit_ = std::make_unique<COXMaskedEdit>(separators);
        edit_->SetPlaceholderChar('_');
        edit_->DefineMask(kAddressMask);
        host_->focused = true;
        host_->Bind(*edit_);
        host_->ResetCounters();
    }
    void Fill(std::string_view entered, int start, int end) override
    {
        // Stores the entered characters raw from the first input position, then sets the
        // selection. Resetting the counters afterwards keeps this setup from counting as changes
        // or beeps.
        edit_->FillFromText(entered, 0, true);
        host_->Select(start, end);
        host_->ResetCounters();
    }
    void Type(std::string_view bytes) override { host_->Type(bytes); }
    void Press(EditKey key, bool shift) override { host_->Press(key, shift); }
    // Copy, Cut and Paste are typed into the host as the control characters for Ctrl+C, Ctrl+X and
    // Ctrl+V.
    void Copy() override { host_->Type("\x03"); }
    void Cut() override { host_->Type("\x18"); }
    void Paste(std::string_view clip) override
    {
        host_->clipboard = std::string(clip);
        host_->Type("\x16");
    }
    void SetTextFromOutside(std::string_view text) override { host_->SetTextFromOutside(text); }
    std::string Shown() const override { return host_->text; }
    std::pair<int, int> Selected() const override { return {host_->Selection().start, host_->Selection().end}; }
    std::string Entered() const override { return edit_->GetEnteredText(); }
    int FirstOpenPosition() const override { return edit_->FirstOpenPosition(0); }
    std::string Clipboard() const override { return host_->clipboard; }
    int Beeps() const override { return host_->beeps; }
    int Changes() const override { return host_->changes; }

private:
    std::unique_ptr<FakeEditHost> host_;
    std::unique_ptr<COXMaskedEdit> edit_;  // goes before the host it is attached to
};

// Runs every case of the shared suite against this in-memory host under the name InMemoryEdit.
INSTANTIATE_TEST_SUITE_P(Behaviour, MaskedEditSuite,
                         ::testing::Values(HostFactory{"InMemoryEdit", [] { return std::make_unique<BehaviourHost>(); }, false}),
                         masked_edit_suite::HostFactoryName);

}  // namespace
}  // namespace quarn

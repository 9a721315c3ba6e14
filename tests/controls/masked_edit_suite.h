#pragma once
// The cases of the address field that every host of the masked edit must pass: the
// in-memory edit of the behaviour tests, the field of a MemoryView dialog and the Qt
// line edit. A test file implements AddressFieldHost for its host and instantiates the
// suite:
//
//   INSTANTIATE_TEST_SUITE_P(Memory, MaskedEditSuite,
//       ::testing::Values(HostFactory{"MemoryView", [] { return std::make_unique<...>(); }}),
//       HostFactoryName);
//
// The suite's tests are defined here: include this header in one source file per test
// program only.

#include "controls/locale_separators.h"
#include "controls/masked_edit_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace quarn::masked_edit_suite {

inline constexpr std::string_view kAddressMask = "&&:&&:&&:&&:&&:&&";

// One host of the address field: what a person and the program do to it, and what it
// shows. Positions count the characters of the shown text.
class AddressFieldHost {
public:
    virtual ~AddressFieldHost() = default;

    // The field as the dialogs set it up: placeholder "_", then the mask kAddressMask,
    // shown with these separators, the focus in it. The counters start from 0.
    virtual void Build(const LocaleSeparators& separators) = 0;
    // The program puts the entered characters in; then the selection start..end (the caret
    // at end). The counters start again from 0.
    virtual void Fill(std::string_view entered, int start, int end) = 0;

    // A person types each byte as one character (control characters too).
    virtual void Type(std::string_view bytes) = 0;
    // A person presses a key (Insert, Delete, Home, End, Left, Right), Shift held or not.
    virtual void Press(EditKey key, bool shift) = 0;
    // A person copies, cuts, or pastes the text given (put on the clipboard first).
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste(std::string_view clip) = 0;
    // The program sets the field's text.
    virtual void SetTextFromOutside(std::string_view text) = 0;

    virtual std::string Shown() const = 0;
    virtual std::pair<int, int> Selected() const = 0;  // start, end
    virtual std::string Entered() const = 0;
    virtual int FirstOpenPosition() const = 0;
    virtual std::string Clipboard() const = 0;
    virtual int Beeps() const = 0;
    virtual int Changes() const = 0;  // EN_CHANGE notifications
};

struct HostFactory {
    std::string name;
    std::function<std::unique_ptr<AddressFieldHost>()> make;
    // Whether control characters typed are refused with a beep (the windows' edits) or
    // handed on silently (the in-memory edit of the behaviour tests).
    bool controlCharactersBeep = true;
};

inline void PrintTo(const HostFactory& factory, std::ostream* out) { *out << factory.name; }
inline std::string HostFactoryName(const ::testing::TestParamInfo<HostFactory>& info) { return info.param.name; }

class MaskedEditSuite : public ::testing::TestWithParam<HostFactory> {
protected:
    void SetUp() override
    {
        host_ = GetParam().make();
        host_->Build(LocaleSeparators{});
    }

    AddressFieldHost& field() { return *host_; }

private:
    std::unique_ptr<AddressFieldHost> host_;
};

using Selection = std::pair<int, int>;

TEST_P(MaskedEditSuite, TypingFourCharactersFillsTwoPairsAndTheCaretSkipsTheSeparator)
{
    EXPECT_EQ(field().Shown(), "__:__:__:__:__:__");
    field().Type("0011");
    EXPECT_EQ(field().Shown(), "00:11:__:__:__:__");
    EXPECT_EQ(field().Entered(), "0011________");
    EXPECT_EQ(field().Selected(), Selection(6, 6));
    EXPECT_EQ(field().Changes(), 4);
    EXPECT_EQ(field().Beeps(), 0);
}

TEST_P(MaskedEditSuite, ThirteenthCharacterInInsertAndOvertypeMode)
{
    struct Case {
        int insertPresses;
        int caret;
        const char* shown;
        int caretAfter;
        int beeps;
    };
    const Case cases[] = {
        {0, 3, "00:A1:12:23:34:45", 4, 0},  // inserts; the last character falls off
        {1, 3, "00:A1:22:33:44:55", 4, 0},  // overtype: replaces the character at the caret
        {2, 3, "00:A1:12:23:34:45", 4, 0},  // the key toggles back
        {0, 4, "00:1A:12:23:34:45", 6, 0},  // the caret skips the separator after it
        {1, 16, "00:11:22:33:44:5A", 17, 0}, {0, 17, "00:11:22:33:44:55", 17, 1},  // at the end: no input position, a beep
        {1, 17, "00:11:22:33:44:55", 17, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.insertPresses) + " presses of Insert, caret at " + std::to_string(c.caret));
        field().Build(LocaleSeparators{});  // a new field is in insert mode
        field().Fill("001122334455", c.caret, c.caret);
        for (int i = 0; i < c.insertPresses; ++i) field().Press(EditKey::Insert, false);
        field().Type("A");
        EXPECT_EQ(field().Shown(), c.shown);
        EXPECT_EQ(field().Selected(), Selection(c.caretAfter, c.caretAfter));
        EXPECT_EQ(field().Beeps(), c.beeps);
    }
}

TEST_P(MaskedEditSuite, RefusedCharactersBeepAndChangeNothing)
{
    field().Fill("0011", 6, 6);
    field().Type("\x7f");
    EXPECT_EQ(field().Beeps(), 1);
    field().Type("\x01\x1b");
    EXPECT_EQ(field().Beeps(), GetParam().controlCharactersBeep ? 3 : 1);
    EXPECT_EQ(field().Shown(), "00:11:__:__:__:__");
    EXPECT_EQ(field().Selected(), Selection(6, 6));
    EXPECT_EQ(field().Changes(), 0);
}

TEST_P(MaskedEditSuite, BackspaceAndDeleteRemoveTheNearestEnteredCharacter)
{
    struct Case {
        bool backspace;  // else Delete
        int start, end;
        const char* shown;
        int caret;
    };
    const Case cases[] = {
        {true, 0, 0, "00:11:22:33:44:55", 0},      // at the first input position: nothing
        {true, 3, 3, "01:12:23:34:45:5_", 1},      // after a separator: the one before it
        {true, 8, 8, "00:11:23:34:45:5_", 7},      //
        {false, 2, 2, "00:12:23:34:45:5_", 3},     // on a separator: the one after it
        {false, 1, 4, "01:22:33:44:55:__", 1},     // across a separator: both characters
        {false, 17, 17, "00:11:22:33:44:55", 17},  // at the end: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.backspace ? "Backspace" : "Delete") + " at " + std::to_string(c.start) + "-" +
                     std::to_string(c.end));
        field().Fill("001122334455", c.start, c.end);
        if (c.backspace) field().Type("\b");
        else field().Press(EditKey::Delete, false);
        EXPECT_EQ(field().Shown(), c.shown);
        EXPECT_EQ(field().Selected(), Selection(c.caret, c.caret));
        EXPECT_EQ(field().Changes(), std::string_view(c.shown) == "00:11:22:33:44:55" ? 0 : 1);
    }
}

TEST_P(MaskedEditSuite, PastedAddressFillsTheFieldWithOrWithoutSeparators)
{
    struct Case {
        const char* clip;
        const char* entered;  // before the paste
        int caret;
        const char* shown;
        int caretAfter;
    };
    const Case cases[] = {
        {"001122334455", "", 0, "00:11:22:33:44:55", 17},
        {"00:11:22:33:44:55", "", 0, "00:11:22:33:44:55", 17},  // the separators are not input
        {"AB", "0011", 6, "00:11:AB:__:__:__", 9},
        {"22:33", "0011", 6, "00:11:22:33:__:__", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        field().Fill(c.entered, c.caret, c.caret);
        field().Paste(c.clip);
        EXPECT_EQ(field().Shown(), c.shown);
        EXPECT_EQ(field().Selected(), Selection(c.caretAfter, c.caretAfter));
    }
}

TEST_P(MaskedEditSuite, CopyAndCutTakeTheSelectionAsShown)
{
    field().Fill("001122334455", 0, 5);
    field().Copy();
    EXPECT_EQ(field().Clipboard(), "00:11");
    EXPECT_EQ(field().Shown(), "00:11:22:33:44:55");

    field().Fill("001122334455", 3, 5);
    field().Cut();
    EXPECT_EQ(field().Clipboard(), "11");
    EXPECT_EQ(field().Shown(), "00:22:33:44:55:__");
    EXPECT_EQ(field().Selected(), Selection(3, 3));
}

TEST_P(MaskedEditSuite, ArrowKeysStopOnInputPositionsAndShiftExtendsTheSelection)
{
    struct Case {
        EditKey key;
        bool shift;
        int caret;
        Selection after;
    };
    const Case cases[] = {
        {EditKey::Right, false, 4, {6, 6}},  // over the separator
        {EditKey::Left, false, 6, {5, 5}},   // back to just after the pair
        {EditKey::Home, false, 7, {0, 0}},  {EditKey::End, false, 7, {17, 17}},
        {EditKey::Left, true, 6, {5, 6}},   {EditKey::Home, true, 6, {0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(static_cast<int>(c.key)) + (c.shift ? " with Shift" : "") + " from " +
                     std::to_string(c.caret));
        field().Fill("001122334455", c.caret, c.caret);
        field().Press(c.key, c.shift);
        EXPECT_EQ(field().Selected(), c.after);
    }
}

TEST_P(MaskedEditSuite, TextSetFromOutsideShowsTheAddress)
{
    for (const char* text : {"00:11:22:33:44:55", "001122334455"}) {
        SCOPED_TRACE(text);
        field().Fill("", 0, 0);
        field().SetTextFromOutside(text);
        EXPECT_EQ(field().Shown(), "00:11:22:33:44:55");
        EXPECT_EQ(field().Entered(), "001122334455");
        EXPECT_EQ(field().Changes(), 0) << "content, not a person's change";
    }
}

TEST_P(MaskedEditSuite, FirstOpenPositionIsTheEndOnlyWhenAllTwelveAreFilled)
{
    const std::string address = "0123456789AB";
    for (int typed = 0; typed <= 12; ++typed) {
        SCOPED_TRACE(std::to_string(typed) + " typed");
        field().Fill("", 0, 0);
        field().Type(std::string_view(address).substr(0, static_cast<std::size_t>(typed)));
        const int expected = typed == 12 ? 17 : typed + typed / 2;  // the next pair after each separator
        EXPECT_EQ(field().FirstOpenPosition(), expected);
    }
}

TEST_P(MaskedEditSuite, LocaleTimeSeparatorShowsBetweenThePairs)
{
    LocaleSeparators dots;
    dots.time = '.';
    field().Build(dots);
    EXPECT_EQ(field().Shown(), "__.__.__.__.__.__");
    field().Type("001122334455");
    EXPECT_EQ(field().Shown(), "00.11.22.33.44.55");
    field().SetTextFromOutside("66.77.88.99.AA.BB");
    EXPECT_EQ(field().Shown(), "66.77.88.99.AA.BB");
    EXPECT_EQ(field().Entered(), "66778899AABB");
    EXPECT_EQ(field().FirstOpenPosition(), 17);
}

}  // namespace quarn::masked_edit_suite

// Random sequences of everything a person (or a dialog) can do to a masked edit, with the
// control's invariants checked after each step. Seeded, so every run is the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "controls/masked_edit.h"
#include "fake_edit_host.h"

namespace quarn {
namespace {

using testing::FakeEditHost;

// Each mask in kMasks is driven through this many random steps, and Check runs after every one of
// them.
constexpr int kOperationsPerMask = 10000;

// Pairs a mask with the number of positions Check expects from GetPositions; for "(###) ###-####"
// that is 14, one for each character.
struct MaskCase {
    std::string_view mask;
    int length;  // positions: an escape pair counts once
};

const MaskCase kMasks[] = {
    {"&&:&&:&&:&&:&&:&&", 17},
    {"(###) ###-####", 14},
    {"\\A>?<A#&.,/:\\", 12},
    {"##/##/####", 10},
    {">>>-<<<", 7},
    {"AAAA", 4},
    {"::&&..", 6},
};

class Driver {
public:
    // The separators are set to characters other than the mask's own literals, and the display
    // read right after DefineMask becomes the reference that Check compares every literal position
    // against.
    Driver(std::string_view mask, std::uint32_t seed) : edit_(LocaleSeparators{'*', '\'', '.', '-'}), rng_(seed)
    {
        edit_.SetPlaceholderChar('_');
        edit_.DefineMask(mask);
        host_.Bind(edit_);
        initialDisplay_ = edit_.GetDisplayText();
        // These baselines let the step-0 Check compare the bound host against itself, so the
        // update rule holds before any step.
        textBefore_ = host_.text;
        updatesBefore_ = host_.updates;
    }

    void Step()
    {
        // Snapshots taken before each step let Check tell whether this step changed the text and
        // whether it counted an update.
        textBefore_ = host_.text;
        updatesBefore_ = host_.updates;
        // Pick(10) yields 0..9, so raw typing takes 3 in 10 steps, and each other case, including
        // the default that is reached only by 9, takes 1 in 10.
        switch (Pick(10)) {
        case 0:
        case 1:
        // Any of the 256 byte values can be typed, including control characters and bytes above
        // 127.
        case 2: host_.Type(std::string(1, static_cast<char>(Pick(256)))); break;
        case 3: host_.Type(std::string(1, Printable())); break;
        case 4: PressKey(); break;
        // Pick(Length() + 4) - 1 spans -1..Length() + 2; with 17 characters that is -1..19, so
        // ends outside the text are tried, and Check then demands anchor and caret within
        // 0..Length().
        case 5: host_.Select(Pick(Length() + 4) - 1, Pick(Length() + 4) - 1); break;
        case 6: Clipboard(); break;
        case 7: host_.SetTextFromOutside(RandomText()); break;
        case 8: Focus(); break;
        default: ModelCall(); break;
        }
    }

    // The invariants: one position per mask character, literals as defined, input
    // positions holding the placeholder or a character their kind accepts as stored, and
    // the window showing the display text with the selection inside it.
    void Check(const MaskCase& mask, int step) const
    {
        const std::vector<CMaskData>& positions = edit_.GetPositions();
        ASSERT_EQ(static_cast<int>(positions.size()), mask.length) << mask.mask << " step " << step;
        const std::string display = edit_.GetDisplayText();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const CMaskData& p = positions[i];
            if (!p.IsInputPosition()) {
                // Literal positions must keep exactly the character first displayed, even after
                // the placeholder changes.
                ASSERT_EQ(display[i], initialDisplay_[i]) << mask.mask << " step " << step << " pos " << i;
                continue;
            }
            const char v = p.Value();
            // An input position holds the current placeholder or a character it accepts that is
            // already in stored form, i.e. one that Converted leaves unchanged.
            const bool ok = v == edit_.GetPlaceholderChar() || (p.Accepts(v) && p.Converted(v) == v);
            ASSERT_TRUE(ok) << mask.mask << " step " << step << " pos " << i << " value " << int(v);
        }
        ASSERT_EQ(host_.text, display) << mask.mask << " step " << step;
        // EN_UPDATE comes with every change of the text and never without one.
        ASSERT_EQ(host_.updates != updatesBefore_, host_.text != textBefore_) << mask.mask << " step " << step;
        ASSERT_GE(host_.anchor, 0);
        ASSERT_GE(host_.caret, 0);
        ASSERT_LE(host_.anchor, Length());
        ASSERT_LE(host_.caret, Length());
    }

private:
    // Yields 0..n-1; every caller passes n of at least 2.
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    int Length() const { return static_cast<int>(host_.text.size()); }
    // The string has 33 characters, so Pick(33) can reach each one.
    char Printable() { return "0123456789ABCDEFabcdef:._-*' ()/\\"[Pick(33)]; }

    std::string RandomText()
    {
        std::string text;
        // Up to 23 characters, each one a random byte one time in three and a printable character
        // otherwise.
        const int length = Pick(24);
        for (int i = 0; i < length; ++i) {
            text.push_back(Pick(3) == 0 ? static_cast<char>(Pick(256)) : Printable());
        }
        // One time in four, a prefix of 0..Length() characters of the current display is put in
        // front, so the text starts with the mask's own literals and placeholders.
        if (Pick(4) == 0) text = edit_.GetDisplayText().substr(0, Pick(Length() + 1)) + text;
        return text;
    }

    void PressKey()
    {
        static constexpr EditKey kKeys[] = {EditKey::Home, EditKey::End,    EditKey::Left,   EditKey::Right, EditKey::Up,
                                            EditKey::Down, EditKey::Insert, EditKey::Delete, EditKey::Other};
        // Shift is held on one press in three.
        host_.Press(kKeys[Pick(9)], Pick(3) == 0);
    }

    void Clipboard()
    {
        switch (Pick(5)) {
        case 0: edit_.OnCopy(); break;
        case 1: edit_.OnCut(); break;
        case 2: edit_.OnClear(); break;
        // The default covers picks 3 and 4, so pasting takes 2 in 5 clipboard steps.
        default:
            host_.clipboard = RandomText();
            edit_.OnPaste();
            break;
        }
    }

    void Focus()
    {
        switch (Pick(4)) {
        case 0: host_.TabIn(); break;
        case 1: host_.LoseFocus(); break;
        case 2:
            // The focus flag is set at random before the click, so clicks into both focused and
            // unfocused fields occur.
            host_.focused = Pick(2) == 0;
            edit_.OnLButtonDown();
            break;
        // The placeholder may become any byte, even a literal or a stored character; Check reads
        // GetPlaceholderChar, so its rule follows the change.
        default: edit_.SetPlaceholderChar(static_cast<char>(Pick(256))); break;
        }
    }

    // The model's public operations with any arguments.
    void ModelCall()
    {
        // Indices span -3..Length() + 2, out of range on both sides.
        const int a = Pick(Length() + 6) - 3;
        const int b = Pick(Length() + 6) - 3;
        const char c = static_cast<char>(Pick(256));
        switch (Pick(6)) {
        case 0: edit_.InsertAt(a, c); break;
        case 1: edit_.ReplaceAt(a, c); break;
        case 2: edit_.RemoveRange(a, b); break;
        case 3: edit_.FillFromText(RandomText(), a, Pick(2) == 0); break;
        case 4: edit_.PlaceCaret(a); break;
        default:
            // The results of these calls are discarded; only the invariants after them are
            // checked.
            edit_.NextInputPosition(a);
            edit_.PreviousInputPosition(a);
            edit_.FirstOpenPosition(a);
            edit_.IsInputPositionAt(a);
            edit_.Refresh(a);
            break;
        }
    }

    COXMaskedEdit edit_;
    FakeEditHost host_;
    std::mt19937 rng_;
    std::string initialDisplay_;
    std::string textBefore_;
    int updatesBefore_ = 0;
};

TEST(MaskedEditProperty, RandomOperationsKeepTheMaskIntact)
{
    std::uint32_t seed = 20240611;
    for (const MaskCase& mask : kMasks) {
        // The seed grows by one per mask, so each mask gets its own fixed sequence, and a failing
        // step reproduces on every run.
        Driver driver(mask.mask, seed++);
        // The ASSERTs inside Check return only from Check, so ASSERT_NO_FATAL_FAILURE is what
        // stops the test at the first broken invariant.
        ASSERT_NO_FATAL_FAILURE(driver.Check(mask, 0));
        for (int step = 1; step <= kOperationsPerMask; ++step) {
            driver.Step();
            ASSERT_NO_FATAL_FAILURE(driver.Check(mask, step));
        }
    }
}

}  // namespace
}  // namespace quarn

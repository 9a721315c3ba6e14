// The address field of a dialog in MemoryView: a person typing, pressing keys and
// pasting, through the control's behaviour.
#include "ui/memory_view.h"

#include "controls/masked_edit_suite.h"

#include "ui/template.h"
#include "ui/view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::ui {
namespace {

using masked_edit_suite::MaskedEditSuite;

// One plain edit and one masked edit in the same dialog.
enum : int { kPlain = 1001, kMasked = 1030 };

DialogTemplate AddressTemplate()
{
    DialogTemplate t;
    t.id = 9811;
    t.width = 200;
    t.height = 60;
    t.caption = Bilingual{"Address", "Address"};
    ControlTemplate plain;
    plain.id = kPlain;
    plain.kind = ControlKind::Edit;
    plain.rect = Rect{7, 7, 100, 14};
    ControlTemplate masked = plain;
    masked.id = kMasked;
    masked.kind = ControlKind::MaskedEdit;
    masked.rect = Rect{7, 27, 100, 14};
    t.controls = {plain, masked};
    return t;
}

// Counts EditChange notifications so tests can check how many changes an action caused. It returns
// false from OnPreTranslateKey for every key.
class EditChanges : public ViewListener {
public:
    void OnNotify(const NotifyInfo& info) override
    {
        if (info.code == Notification::EditChange) ++count;
    }
    bool OnPreTranslateKey(Key, int) override { return false; }
    void OnOK() override {}
    void OnCancel() override {}
    int count = 0;
};

// The dialog's address field with placeholder "_"; optionally entered characters and a
// selection.
class MemoryAddressField : public ::testing::Test {
protected:
    void SetUp() override { Build(LocaleSeparators{}); }
    // The separators are a setting shared by every masked edit, so each build sets them and
    // teardown clears them for later tests.
    void TearDown() override { SetMaskedEditSeparators(std::nullopt); }

    // The placeholder is set before the mask. The mask takes twelve entered characters and shows
    // them as 17, with ':' between pairs.
    void Build(const LocaleSeparators& separators)
    {
        SetMaskedEditSeparators(separators);
        view_ = std::make_unique<MemoryView>(AddressTemplate());
        view_->SetListener(&changes_);
        view_->ShowWindow(true);
        view_->MaskedEditSetPlaceholder(kMasked, '_');
        view_->MaskedEditSetMask(kMasked, "&&:&&:&&:&&:&&:&&");
    }
    // Zeroes the change count, so a test counts only the changes its own actions cause.
    void Fill(std::string_view text, int start, int end)
    {
        view_->SetText(kMasked, text);
        view_->SetSelection(kMasked, start, end);
        changes_.count = 0;
    }
    std::string Shown() const { return view_->GetText(kMasked); }
    std::pair<int, int> Selected() const { return view_->Selection(kMasked); }

    std::unique_ptr<MemoryView> view_;
    EditChanges changes_;
};

TEST_F(MemoryAddressField, TypingPutsTheFocusInTheField)
{
    ASSERT_TRUE(view_->Type(kMasked, "0011"));
    EXPECT_EQ(view_->FocusedControl(), kMasked);
}

TEST_F(MemoryAddressField, ShiftExtendsTheSelectionAndCutCopiesIt)
{
    // Positions are in the shown text. The caret at 6 sits after "00:11:", Left moves it to 5, and
    // Shift+Home selects 0 to 5, which is "00:11". Cutting removes four entered characters, and
    // the rest move up to the front.
    Fill("001122334455", 6, 6);
    ASSERT_TRUE(view_->PressKey(kMasked, EditKey::Left));
    EXPECT_EQ(Selected(), std::make_pair(5, 5));
    ASSERT_TRUE(view_->PressKey(kMasked, EditKey::Home, true));
    EXPECT_EQ(Selected(), std::make_pair(0, 5));
    view_->Type(kMasked, "\x18");  // Ctrl+X
    EXPECT_EQ(view_->ClipboardText(), "00:11");
    EXPECT_EQ(Shown(), "22:33:44:55:__:__");
    EXPECT_EQ(Selected(), std::make_pair(0, 0));
}

// A read-only field refuses typing, keys and pasting; each returns false and the text stays as it
// was.
TEST_F(MemoryAddressField, APersonCannotEditAReadOnlyField)
{
    Fill("0011", 6, 6);
    view_->SetReadOnly(kMasked, true);
    EXPECT_FALSE(view_->Type(kMasked, "22"));
    EXPECT_FALSE(view_->PressKey(kMasked, EditKey::Delete));
    EXPECT_FALSE(view_->Paste(kMasked, "22"));
    EXPECT_EQ(Shown(), "00:11:__:__:__:__");
}

// ---- the cases every host of the field passes, on a MemoryView ----

class MemoryViewHost : public masked_edit_suite::AddressFieldHost {
public:
    // Clears the shared separators when the suite discards the host.
    ~MemoryViewHost() override { SetMaskedEditSeparators(std::nullopt); }

    void Build(const LocaleSeparators& separators) override
    {
        SetMaskedEditSeparators(separators);
        view_ = std::make_unique<MemoryView>(AddressTemplate());
        view_->SetListener(&changes_);
        view_->ShowWindow(true);
        view_->MaskedEditSetPlaceholder(kMasked, '_');
        view_->MaskedEditSetMask(kMasked, masked_edit_suite::kAddressMask);
        // The field gets the focus before Reset, so the suite's key presses reach it.
        view_->SetFocus(kMasked);
        Reset();
    }
    void Fill(std::string_view entered, int start, int end) override
    {
        view_->SetText(kMasked, entered);
        view_->SetSelection(kMasked, start, end);
        Reset();
    }
    void Type(std::string_view bytes) override { view_->Type(kMasked, bytes); }
    void Press(EditKey key, bool shift) override { EXPECT_TRUE(view_->PressKey(kMasked, key, shift)); }
    // "\x03" is Ctrl+C, just as "\x18" is Ctrl+X.
    void Copy() override { Type("\x03"); }
    void Cut() override { Type("\x18"); }
    void Paste(std::string_view clip) override { EXPECT_TRUE(view_->Paste(kMasked, clip)); }
    void SetTextFromOutside(std::string_view text) override { view_->SetText(kMasked, text); }
    std::string Shown() const override { return view_->GetText(kMasked); }
    std::pair<int, int> Selected() const override { return view_->Selection(kMasked); }
    std::string Entered() const override { return view_->MaskedEditEnteredText(kMasked); }
    int FirstOpenPosition() const override { return view_->MaskedEditFirstOpenPosition(kMasked, 0); }
    std::string Clipboard() const override { return view_->ClipboardText(); }
    int Beeps() const override { return view_->Beeps() - beepsBefore_; }
    int Changes() const override { return changes_.count; }

private:
    // Records the view's beep count at this point, so Beeps() reports only beeps after a Build or
    // Fill.
    void Reset()
    {
        changes_.count = 0;
        beepsBefore_ = view_->Beeps();
    }

    std::unique_ptr<MemoryView> view_;
    EditChanges changes_;
    int beepsBefore_ = 0;
};

// Runs the shared masked-edit cases against this MemoryView host under the name "MemoryView".
INSTANTIATE_TEST_SUITE_P(Memory, MaskedEditSuite,
                         ::testing::Values(masked_edit_suite::HostFactory{"MemoryView",
                                                                          [] { return std::make_unique<MemoryViewHost>(); }}),
                         masked_edit_suite::HostFactoryName);

}  // namespace
}  // namespace quarn::ui

// The address field of a dialog in MemoryView: a person typing, pressing keys and
// pasting, through the control's behaviour.
#include "ui/memory_view.h"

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
    void TearDown() override { SetMaskedEditSeparators(std::nullopt); }

    void Build(const LocaleSeparators& separators)
    {
        SetMaskedEditSeparators(separators);
        view_ = std::make_unique<MemoryView>(AddressTemplate());
        view_->SetListener(&changes_);
        view_->ShowWindow(true);
        view_->MaskedEditSetPlaceholder(kMasked, '_');
        view_->MaskedEditSetMask(kMasked, "&&:&&:&&:&&:&&:&&");
    }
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

TEST_F(MemoryAddressField, TypingGoesThroughTheMask)
{
    EXPECT_EQ(Shown(), "__:__:__:__:__:__");
    ASSERT_TRUE(view_->Type(kMasked, "0011"));
    EXPECT_EQ(Shown(), "00:11:__:__:__:__");
    EXPECT_EQ(view_->MaskedEditEnteredText(kMasked), "0011________");
    EXPECT_EQ(Selected(), std::make_pair(6, 6));
    EXPECT_EQ(view_->FocusedControl(), kMasked);
    EXPECT_EQ(changes_.count, 4);
    EXPECT_EQ(view_->Beeps(), 0);
}

TEST_F(MemoryAddressField, ThirteenthCharacterInInsertAndOvertypeMode)
{
    Fill("001122334455", 3, 3);
    view_->Type(kMasked, "A");
    EXPECT_EQ(Shown(), "00:A1:12:23:34:45");
    Fill("001122334455", 3, 3);
    ASSERT_TRUE(view_->PressKey(kMasked, EditKey::Insert));
    view_->Type(kMasked, "A");
    EXPECT_EQ(Shown(), "00:A1:22:33:44:55");
    EXPECT_EQ(Selected(), std::make_pair(4, 4));
}

TEST_F(MemoryAddressField, RefusedCharactersBeep)
{
    Fill("0011", 6, 6);
    view_->Type(kMasked, "\x7f\x01\x1b");
    EXPECT_EQ(view_->Beeps(), 3);
    EXPECT_EQ(Shown(), "00:11:__:__:__:__");
    EXPECT_EQ(changes_.count, 0);
}

TEST_F(MemoryAddressField, BackspaceDeleteAndPaste)
{
    struct Case {
        const char* action;  // "\b", "del" or text to paste
        int start, end;
        const char* entered;
        const char* shown;
        std::pair<int, int> after;
    };
    const Case cases[] = {
        {"\b", 0, 0, "001122334455", "00:11:22:33:44:55", {0, 0}},
        {"\b", 3, 3, "001122334455", "01:12:23:34:45:5_", {1, 1}},
        {"del", 1, 4, "001122334455", "01:22:33:44:55:__", {1, 1}},
        {"del", 2, 2, "001122334455", "00:12:23:34:45:5_", {3, 3}},
        {"001122334455", 0, 0, "", "00:11:22:33:44:55", {17, 17}},
        {"00:11:22:33:44:55", 0, 0, "", "00:11:22:33:44:55", {17, 17}},
        {"22:33", 6, 6, "0011", "00:11:22:33:__:__", {12, 12}},
    };
    for (const Case& c : cases) {
        Fill(c.entered, c.start, c.end);
        const std::string action = c.action;
        if (action == "\b") ASSERT_TRUE(view_->Type(kMasked, action));
        else if (action == "del") ASSERT_TRUE(view_->PressKey(kMasked, EditKey::Delete));
        else ASSERT_TRUE(view_->Paste(kMasked, action));
        EXPECT_EQ(Shown(), c.shown) << c.action << " at " << c.start;
        EXPECT_EQ(Selected(), c.after) << c.action << " at " << c.start;
    }
}

TEST_F(MemoryAddressField, ShiftExtendsTheSelectionAndCutCopiesIt)
{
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

TEST_F(MemoryAddressField, APersonCannotEditAReadOnlyField)
{
    Fill("0011", 6, 6);
    view_->SetReadOnly(kMasked, true);
    EXPECT_FALSE(view_->Type(kMasked, "22"));
    EXPECT_FALSE(view_->PressKey(kMasked, EditKey::Delete));
    EXPECT_FALSE(view_->Paste(kMasked, "22"));
    EXPECT_EQ(Shown(), "00:11:__:__:__:__");
}

TEST_F(MemoryAddressField, LocaleTimeSeparatorShowsBetweenThePairs)
{
    LocaleSeparators dots;
    dots.time = '.';
    Build(dots);
    view_->Type(kMasked, "001122334455");
    EXPECT_EQ(Shown(), "00.11.22.33.44.55");
    view_->SetText(kMasked, "66.77.88.99.AA.BB");
    EXPECT_EQ(view_->MaskedEditEnteredText(kMasked), "66778899AABB");
    EXPECT_EQ(view_->MaskedEditFirstOpenPosition(kMasked, 0), 17);
}

}  // namespace
}  // namespace quarn::ui

// The address field as a Qt line edit, driven with real key and mouse events.
#include "qt/masked_line_edit.h"

#include "controls/masked_edit_suite.h"
#include "qt/qt_view.h"
#include "qt_test_support.h"
#include "ui/view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::qt {
namespace {

using masked_edit_suite::kAddressMask;
using masked_edit_suite::MaskedEditSuite;

// Bytes as the field's characters: one Latin-1 character each.
QString Latin1(std::string_view bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// A window with a plain field (to hold the focus elsewhere) and the address field set up
// as the dialogs do: placeholder "_", then the mask. Beeps and EN_CHANGE are counted.
class AddressFieldTest : public ::testing::Test {
protected:
    // Every test starts from default separators; Build is also public for tests that need other
    // ones.
    void SetUp() override { Build({}); }

    void Build(const LocaleSeparators& separators)
    {
        // The window owns both fields through Qt parenting, so resetting window_ deletes them.
        window_ = std::make_unique<QWidget>();
        window_->resize(260, 80);
        // A plain line edit that exists only so focus can be moved off the address field and back.
        other_ = new QLineEdit(window_.get());
        other_->setGeometry(0, 0, 200, 24);
        edit_ = new MaskedLineEdit(separators, window_.get());
        edit_->setGeometry(0, 40, 200, 24);
        edit_->Edit().SetPlaceholderChar('_');
        edit_->Edit().DefineMask(kAddressMask);
        edit_->SetBeepHandler([this] { ++beeps_; });
        QObject::connect(edit_, &MaskedLineEdit::edited, [this] { ++edits_; });
        // The window must be shown and active before key and mouse events reach the field.
        testing::ShowActive(window_.get());
        edit_->setFocus(Qt::OtherFocusReason);
        // The counters are zeroed after setup, so the program's own setup changes do not count as
        // beeps or edits.
        beeps_ = edits_ = 0;
    }

    // Entered characters as the program sets them, the caret at a position.
    void Fill(std::string_view entered, int caret)
    {
        // Sets the entered characters the way the program does, not through typed keys, then
        // places the caret.
        edit_->Edit().FillFromText(entered, 0, true);
        edit_->setCursorPosition(caret);
        // The counters are cleared again so only the test's events are counted.
        beeps_ = edits_ = 0;
    }

    std::string Shown() const { return edit_->WindowText(); }

    std::unique_ptr<QWidget> window_;
    QLineEdit* other_ = nullptr;
    MaskedLineEdit* edit_ = nullptr;
    int beeps_ = 0;
    int edits_ = 0;
};

TEST_F(AddressFieldTest, CharactersWithoutAnEightBitCodeBeepAndChangeNothing)
{
    // "0011" fills the first two pairs, and caret 6 is the first open slot after "00:11:".
    Fill("0011", 6);
    // U+D55C and U+20AC have no Latin-1 code.
    const QString refused[] = {QString(QChar(0xD55C)), QString(QChar(0x20AC))};
    int expectedBeeps = 0;
    for (const QString& typed : refused) {
        // Each refused character must beep once and leave both the text and the caret at 6.
        testing::TypeText(edit_, typed);
        ++expectedBeeps;
        EXPECT_EQ(beeps_, expectedBeeps) << typed.toStdString();
        EXPECT_EQ(Shown(), "00:11:__:__:__:__");
        EXPECT_EQ(edit_->cursorPosition(), 6);
    }
    EXPECT_EQ(edits_, 0);
    // A Latin-1 letter is any character ("&") and is taken as its byte.
    testing::TypeText(edit_, QString(QChar(0xE9)));
    // The é byte lands in slot 6, so the third pair reads "\xE9_".
    EXPECT_EQ(Shown(), "00:11:\xE9_:__:__:__");
    EXPECT_EQ(beeps_, expectedBeeps);
}

TEST_F(AddressFieldTest, ShiftInsertAndTheContextMenuPasteAsCtrlVDoes)
{
    // Shift+Insert and the context menu paste the same way.
    QApplication::clipboard()->setText(QStringLiteral("66:77:88:99:AA:BB"));
    // The field is emptied between the two paste paths so each one is checked on its own.
    Fill("", 0);
    QTest::keyClick(edit_, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "66:77:88:99:AA:BB");
    EXPECT_TRUE(edit_->Edit().GetInsertMode());  // Shift+Insert does not toggle the mode
    Fill("", 0);
    // The caller owns the returned menu; the paste action is found by its object name.
    std::unique_ptr<QMenu> menu(edit_->CreateEditMenu());
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("paste"));
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(Shown(), "66:77:88:99:AA:BB");
}

TEST_F(AddressFieldTest, TheContextMenuDeletesThroughTheMaskAndUndoDoesNothing)
{
    // The field shows "00:22:33:44:55:__". Selecting positions 0 to 2 covers "00", and deleting it
    // shifts the remaining entered characters left through the mask.
    Fill("0022334455", 0);
    edit_->setSelection(0, 2);
    std::unique_ptr<QMenu> menu(edit_->CreateEditMenu());
    QAction* remove = menu->findChild<QAction*>(QStringLiteral("delete"));
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    EXPECT_EQ(Shown(), "22:33:44:55:__:__");

    // Undo would bring back text the mask did not make: it does nothing.
    QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "22:33:44:55:__:__");
    // Qt's undo stack, dragging and dropping are all off, so no text can reach the field around
    // the mask.
    EXPECT_FALSE(edit_->isUndoAvailable());
    EXPECT_FALSE(edit_->dragEnabled());
    EXPECT_FALSE(edit_->acceptDrops());
}

TEST_F(AddressFieldTest, ClickIntoABlankFieldStartsAtTheFirstPosition)
{
    other_->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(edit_->hasFocus());
    // The click is near the right end, yet a blank field puts the caret at the first open
    // position, 0.
    QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, QPoint(edit_->width() - 4, edit_->height() / 2));
    EXPECT_TRUE(edit_->hasFocus());
    EXPECT_EQ(edit_->cursorPosition(), 0);

    // A field with an entry takes the click where it hits, as any line edit.
    Fill("0011", 0);
    other_->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, QPoint(edit_->width() - 4, edit_->height() / 2));
    EXPECT_TRUE(edit_->hasFocus());
    // 17 is the full length of "00:11:__:__:__:__", so the click at the right end leaves the caret
    // at the end.
    EXPECT_EQ(edit_->cursorPosition(), 17);
}

TEST_F(AddressFieldTest, TabbingInPutsTheCaretOnTheFirstPosition)
{
    // The caret starts at 6 so that the move to 0 on tabbing is visible.
    Fill("0011", 6);
    other_->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(other_, Qt::Key_Tab);
    ASSERT_TRUE(edit_->hasFocus());
    // A plain QLineEdit selects all of its text on focus by Tab; here there must be no selection.
    EXPECT_FALSE(edit_->hasSelectedText());
    EXPECT_EQ(edit_->cursorPosition(), 0);
}

// ---- the cases every host of the field passes, on the Qt line edit with real events ----

class QtFieldHost : public masked_edit_suite::AddressFieldHost {
public:
    // The same setup as AddressFieldTest without the extra field; the shared suite supplies the
    // separators.
    void Build(const LocaleSeparators& separators) override
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(260, 80);
        edit_ = new MaskedLineEdit(separators, window_.get());
        edit_->setGeometry(0, 40, 200, 24);
        edit_->Edit().SetPlaceholderChar('_');
        edit_->Edit().DefineMask(masked_edit_suite::kAddressMask);
        edit_->SetBeepHandler([this] { ++beeps_; });
        QObject::connect(edit_, &MaskedLineEdit::edited, [this] { ++edits_; });
        testing::ShowActive(window_.get());
        edit_->setFocus(Qt::OtherFocusReason);
        beeps_ = edits_ = 0;
    }
    void Fill(std::string_view entered, int start, int end) override
    {
        edit_->Edit().FillFromText(entered, 0, true);
        // An empty range places only the caret. Otherwise the selection starts at start and is end
        // - start long.
        if (start == end) edit_->setCursorPosition(end);
        else edit_->setSelection(start, end - start);
        beeps_ = edits_ = 0;
    }
    void Type(std::string_view bytes) override
    {
        for (const char c : bytes) {
            // '\b' in the typed bytes stands for a Backspace key; every other byte is typed as its
            // Latin-1 character.
            if (c == '\b') QTest::keyClick(edit_, Qt::Key_Backspace);
            else testing::TypeText(edit_, QString(QChar::fromLatin1(c)));
        }
    }
    void Press(EditKey key, bool shift) override
    {
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        switch (key) {
        case EditKey::Home: QTest::keyClick(edit_, Qt::Key_Home, modifiers); break;
        case EditKey::End: QTest::keyClick(edit_, Qt::Key_End, modifiers); break;
        case EditKey::Left: QTest::keyClick(edit_, Qt::Key_Left, modifiers); break;
        case EditKey::Right: QTest::keyClick(edit_, Qt::Key_Right, modifiers); break;
        case EditKey::Up: QTest::keyClick(edit_, Qt::Key_Up, modifiers); break;
        case EditKey::Down: QTest::keyClick(edit_, Qt::Key_Down, modifiers); break;
        case EditKey::Insert: QTest::keyClick(edit_, Qt::Key_Insert, modifiers); break;
        case EditKey::Delete: QTest::keyClick(edit_, Qt::Key_Delete, modifiers); break;
        // Other has no Qt key, so asking to press it fails the test instead of silently doing
        // nothing.
        case EditKey::Other: ADD_FAILURE() << "no key to press"; break;
        }
    }
    void Copy() override { QTest::keyClick(edit_, Qt::Key_C, Qt::ControlModifier); }
    void Cut() override { QTest::keyClick(edit_, Qt::Key_X, Qt::ControlModifier); }
    void Paste(std::string_view clip) override
    {
        // The clip is set as Latin-1, so each byte reaches the field as one character.
        QApplication::clipboard()->setText(Latin1(clip));
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    }
    void SetTextFromOutside(std::string_view text) override { edit_->SetTextFromOutside(std::string(text)); }
    // What the widget shows, byte for byte.
    std::string Shown() const override { return edit_->text().toLatin1().toStdString(); }
    std::pair<int, int> Selected() const override
    {
        // With no selection the pair is (caret, caret), because the selected text is then empty.
        const int start = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
        return {start, start + static_cast<int>(edit_->selectedText().size())};
    }
    std::string Entered() const override { return edit_->Edit().GetEnteredText(); }
    int FirstOpenPosition() const override { return edit_->Edit().FirstOpenPosition(0); }
    std::string Clipboard() const override { return QApplication::clipboard()->text().toLatin1().toStdString(); }
    int Beeps() const override { return beeps_; }
    int Changes() const override { return edits_; }

private:
    std::unique_ptr<QWidget> window_;
    MaskedLineEdit* edit_ = nullptr;
    int beeps_ = 0;
    int edits_ = 0;
};

// Runs every case of the shared MaskedEditSuite against this one host, reported under the name
// "QtLineEdit".
INSTANTIATE_TEST_SUITE_P(Qt, MaskedEditSuite,
                         ::testing::Values(masked_edit_suite::HostFactory{"QtLineEdit",
                                                                          [] { return std::make_unique<QtFieldHost>(); }}),
                         masked_edit_suite::HostFactoryName);

// ---- the masked edit of a dialog, through QtView ----

enum : int { kPlain = 1001, kMasked = 1030 };

// A dialog with a plain edit above a masked edit, both 100 by 14 dialog units.
ui::DialogTemplate AddressTemplate()
{
    ui::DialogTemplate t;
    t.id = 9810;
    t.width = 200;
    t.height = 60;
    t.fontName = "Arial";
    t.fontPointSize = 9;
    t.caption = ui::Bilingual{"Address", "Address"};
    ui::ControlTemplate plain;
    plain.id = kPlain;
    plain.kind = ui::ControlKind::Edit;
    plain.rect = ui::Rect{7, 7, 100, 14};
    // The masked control is copied from the plain one, then gets its own id, kind and position.
    ui::ControlTemplate masked = plain;
    masked.id = kMasked;
    masked.kind = ui::ControlKind::MaskedEdit;
    masked.rect = ui::Rect{7, 27, 100, 14};
    t.controls = {plain, masked};
    return t;
}

class AddressDialogTest : public ::testing::Test {
protected:
    // The separators are set for the whole process, so ViewsShowTheSeparatorPutInPlace would
    // otherwise leave dots for the tests that run after it.
    void TearDown() override { ui::SetMaskedEditSeparators(std::nullopt); }

    // The placeholder and the mask are set through the view, as a dialog does, before the field is
    // shown and looked up by its control id.
    void Build()
    {
        view_ = std::make_unique<QtView>(AddressTemplate(), Language::English);
        view_->SetListener(&recorder_);
        view_->MaskedEditSetPlaceholder(kMasked, '_');
        view_->MaskedEditSetMask(kMasked, kAddressMask);
        view_->ShowWindow(true);
        testing::ShowActive(view_->Widget());
        field_ = testing::Find<MaskedLineEdit>(*view_, kMasked);
    }

    std::unique_ptr<QtView> view_;
    testing::Recorder recorder_;
    MaskedLineEdit* field_ = nullptr;
};

TEST_F(AddressDialogTest, TypingRaisesEditChangeAndTheProgramReadsTheAddress)
{
    Build();
    ASSERT_NE(field_, nullptr);
    EXPECT_EQ(view_->GetText(kMasked), "__:__:__:__:__:__");
    EXPECT_TRUE(recorder_.Of(ui::Notification::EditChange).empty());  // the program's changes
    view_->SetFocus(kMasked);
    // Twelve hex characters fill all six pairs. Each one must raise exactly one EditChange for
    // this control.
    QTest::keyClicks(field_, "000B24123456");
    EXPECT_EQ(recorder_.ActionsOf(kMasked), std::vector<ui::Notification>(12, ui::Notification::EditChange));
    EXPECT_EQ(view_->GetText(kMasked), "00:0B:24:12:34:56");
    EXPECT_EQ(view_->MaskedEditEnteredText(kMasked), "000B24123456");
    // 17 is the text length: no open position remains. After one Backspace the last slot, 16, is
    // open again.
    EXPECT_EQ(view_->MaskedEditFirstOpenPosition(kMasked, 0), 17);

    recorder_.Clear();
    QTest::keyClick(field_, Qt::Key_Backspace);
    EXPECT_EQ(recorder_.ActionsOf(kMasked), std::vector<ui::Notification>{ui::Notification::EditChange});
    EXPECT_EQ(view_->MaskedEditFirstOpenPosition(kMasked, 0), 16);
}

TEST_F(AddressDialogTest, ViewsShowTheSeparatorPutInPlace)
{
    LocaleSeparators dots;
    dots.time = '.';
    // The separators are set before Build, so the field that Build creates shows the dot.
    ui::SetMaskedEditSeparators(dots);
    Build();
    ASSERT_NE(field_, nullptr);
    EXPECT_EQ(field_->text(), Latin1("__.__.__.__.__.__"));
    // The program passes only the entered characters; the field puts in the separators.
    view_->SetText(kMasked, "001122334455");
    EXPECT_EQ(view_->GetText(kMasked), "00.11.22.33.44.55");
}

}  // namespace
}  // namespace quarn::qt

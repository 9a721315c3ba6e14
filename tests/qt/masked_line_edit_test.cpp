// The address field as a Qt line edit, driven with real key and mouse events.
#include "qt/masked_line_edit.h"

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

constexpr std::string_view kAddressMask = "&&:&&:&&:&&:&&:&&";

// Bytes as the field's characters: one Latin-1 character each.
QString Latin1(std::string_view bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// A window with a plain field (to hold the focus elsewhere) and the address field set up
// as the dialogs do: placeholder "_", then the mask. Beeps and EN_CHANGE are counted.
class AddressFieldTest : public ::testing::Test {
protected:
    void SetUp() override { Build({}); }

    void Build(const LocaleSeparators& separators)
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(260, 80);
        other_ = new QLineEdit(window_.get());
        other_->setGeometry(0, 0, 200, 24);
        edit_ = new MaskedLineEdit(separators, window_.get());
        edit_->setGeometry(0, 40, 200, 24);
        edit_->Edit().SetPlaceholderChar('_');
        edit_->Edit().DefineMask(kAddressMask);
        edit_->SetBeepHandler([this] { ++beeps_; });
        QObject::connect(edit_, &MaskedLineEdit::edited, [this] { ++edits_; });
        testing::ShowActive(window_.get());
        edit_->setFocus(Qt::OtherFocusReason);
        beeps_ = edits_ = 0;
    }

    // Entered characters as the program sets them, the caret at a position.
    void Fill(std::string_view entered, int caret)
    {
        edit_->Edit().FillFromText(entered, 0, true);
        edit_->setCursorPosition(caret);
        beeps_ = edits_ = 0;
    }

    std::string Shown() const { return edit_->WindowText(); }

    std::unique_ptr<QWidget> window_;
    QLineEdit* other_ = nullptr;
    MaskedLineEdit* edit_ = nullptr;
    int beeps_ = 0;
    int edits_ = 0;
};

TEST_F(AddressFieldTest, TypingFourCharactersFillsTwoPairsAndTheCaretSkipsTheSeparator)
{
    EXPECT_EQ(Shown(), "__:__:__:__:__:__");
    QTest::keyClicks(edit_, "0011");
    EXPECT_EQ(Shown(), "00:11:__:__:__:__");
    EXPECT_EQ(edit_->text(), QStringLiteral("00:11:__:__:__:__"));
    EXPECT_EQ(edit_->Edit().GetEnteredText(), "0011________");
    EXPECT_EQ(edit_->cursorPosition(), 6);
    EXPECT_FALSE(edit_->hasSelectedText());
    EXPECT_EQ(edits_, 4);
    EXPECT_EQ(beeps_, 0);
}

TEST_F(AddressFieldTest, ThirteenthCharacterInsertsOrReplacesByTheInsertKey)
{
    struct Case {
        int insertPresses;
        bool insertMode;
        const char* shown;
    };
    const Case cases[] = {
        {0, true, "00:A1:12:23:34:45"},   // inserts; the last character falls off
        {1, false, "00:A1:22:33:44:55"},  // overtype: replaces the character at the caret
        {2, true, "00:A1:12:23:34:45"},   // the key toggles back
    };
    for (const Case& c : cases) {
        Fill("001122334455", 3);
        edit_->Edit().SetInsertMode(true);
        for (int i = 0; i < c.insertPresses; ++i) QTest::keyClick(edit_, Qt::Key_Insert);
        EXPECT_EQ(edit_->Edit().GetInsertMode(), c.insertMode) << c.insertPresses;
        QTest::keyClicks(edit_, "A");
        EXPECT_EQ(Shown(), c.shown) << c.insertPresses;
        EXPECT_EQ(edit_->cursorPosition(), 4) << c.insertPresses;
        EXPECT_EQ(beeps_, 0) << c.insertPresses;
    }
}

TEST_F(AddressFieldTest, RefusedCharactersBeepAndChangeNothing)
{
    Fill("0011", 6);
    // 0x7F, control characters, and characters that have no 8-bit code.
    const QString refused[] = {QString(QChar(0x7F)), QString(QChar(0x01)), QString(QChar(0x1B)), QString(QChar(0xD55C)),
                               QString(QChar(0x20AC))};
    int expectedBeeps = 0;
    for (const QString& typed : refused) {
        testing::TypeText(edit_, typed);
        ++expectedBeeps;
        EXPECT_EQ(beeps_, expectedBeeps) << typed.toStdString();
        EXPECT_EQ(Shown(), "00:11:__:__:__:__");
        EXPECT_EQ(edit_->cursorPosition(), 6);
    }
    EXPECT_EQ(edits_, 0);
    // A Latin-1 letter is any character ("&") and is taken as its byte.
    testing::TypeText(edit_, QString(QChar(0xE9)));
    EXPECT_EQ(Shown(), "00:11:\xE9_:__:__:__");
    EXPECT_EQ(beeps_, expectedBeeps);
}

TEST_F(AddressFieldTest, BackspaceAndDeleteRemoveTheNearestEnteredCharacter)
{
    struct Case {
        Qt::Key key;
        int start, end;  // selection (start == end: the caret)
        const char* shown;
        int caret;
    };
    const Case cases[] = {
        {Qt::Key_Backspace, 0, 0, "00:11:22:33:44:55", 0},  // at the first input position: nothing
        {Qt::Key_Backspace, 3, 3, "01:12:23:34:45:5_", 1},  // after a separator: the one before it
        {Qt::Key_Backspace, 8, 8, "00:11:23:34:45:5_", 7},
        {Qt::Key_Delete, 2, 2, "00:12:23:34:45:5_", 3},     // on a separator: the one after it
        {Qt::Key_Delete, 1, 4, "01:22:33:44:55:__", 1},     // across a separator: both characters
        {Qt::Key_Delete, 17, 17, "00:11:22:33:44:55", 17},  // at the end: nothing
    };
    for (const Case& c : cases) {
        Fill("001122334455", c.start);
        if (c.end != c.start) edit_->setSelection(c.start, c.end - c.start);
        QTest::keyClick(edit_, c.key);
        EXPECT_EQ(Shown(), c.shown) << c.key << " at " << c.start << "-" << c.end;
        EXPECT_EQ(edit_->cursorPosition(), c.caret) << c.key << " at " << c.start << "-" << c.end;
        EXPECT_EQ(edits_, Shown() == "00:11:22:33:44:55" ? 0 : 1) << c.key << " at " << c.start;
    }
}

TEST_F(AddressFieldTest, PastedAddressFillsTheFieldWithOrWithoutSeparators)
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
        Fill(c.entered, c.caret);
        QApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Shown(), c.shown) << c.clip;
        EXPECT_EQ(edit_->cursorPosition(), c.caretAfter) << c.clip;
    }
    // Shift+Insert and the context menu paste the same way.
    QApplication::clipboard()->setText(QStringLiteral("66:77:88:99:AA:BB"));
    Fill("", 0);
    QTest::keyClick(edit_, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "66:77:88:99:AA:BB");
    EXPECT_TRUE(edit_->Edit().GetInsertMode());  // Shift+Insert does not toggle the mode
    Fill("", 0);
    std::unique_ptr<QMenu> menu(edit_->CreateEditMenu());
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("paste"));
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(Shown(), "66:77:88:99:AA:BB");
}

TEST_F(AddressFieldTest, CopyCutAndDeleteGoThroughTheMask)
{
    Fill("001122334455", 0);
    edit_->setSelection(0, 5);
    QTest::keyClick(edit_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("00:11"));
    EXPECT_EQ(Shown(), "00:11:22:33:44:55");

    edit_->setSelection(3, 2);
    QTest::keyClick(edit_, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("11"));
    EXPECT_EQ(Shown(), "00:22:33:44:55:__");
    EXPECT_EQ(edit_->cursorPosition(), 3);

    edit_->setSelection(0, 2);
    std::unique_ptr<QMenu> menu(edit_->CreateEditMenu());
    QAction* remove = menu->findChild<QAction*>(QStringLiteral("delete"));
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    EXPECT_EQ(Shown(), "22:33:44:55:__:__");

    // Undo would bring back text the mask did not make: it does nothing.
    QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "22:33:44:55:__:__");
    EXPECT_FALSE(edit_->isUndoAvailable());
    EXPECT_FALSE(edit_->dragEnabled());
    EXPECT_FALSE(edit_->acceptDrops());
}

TEST_F(AddressFieldTest, ArrowKeysStopOnInputPositionsUnlessShiftIsHeld)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int caret;
        int start, end;  // the selection after the key
    };
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, 4, 6, 6},  // over the separator
        {Qt::Key_Left, Qt::NoModifier, 6, 5, 5},   // back to just after the pair
        {Qt::Key_Home, Qt::NoModifier, 7, 0, 0},    {Qt::Key_End, Qt::NoModifier, 7, 17, 17},
        {Qt::Key_Left, Qt::ShiftModifier, 6, 5, 6},  // Shift extends the selection
        {Qt::Key_Home, Qt::ShiftModifier, 6, 0, 6},
    };
    for (const Case& c : cases) {
        Fill("001122334455", c.caret);
        QTest::keyClick(edit_, c.key, c.modifiers);
        const int start = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
        const int end = start + static_cast<int>(edit_->selectedText().size());
        EXPECT_EQ(start, c.start) << c.key << " from " << c.caret;
        EXPECT_EQ(end, c.end) << c.key << " from " << c.caret;
    }
}

TEST_F(AddressFieldTest, TextSetFromOutsideShowsTheAddress)
{
    for (const char* text : {"00:11:22:33:44:55", "001122334455"}) {
        Fill("", 0);
        edit_->SetTextFromOutside(text);
        EXPECT_EQ(Shown(), "00:11:22:33:44:55") << text;
        EXPECT_EQ(edit_->Edit().GetEnteredText(), "001122334455") << text;
        EXPECT_EQ(edits_, 0) << text;  // content, not a person's change
    }
}

TEST_F(AddressFieldTest, FirstOpenPositionIsTheEndOnlyWhenAllTwelveAreFilled)
{
    const std::string address = "0123456789AB";
    for (int typed = 0; typed <= 12; ++typed) {
        Fill("", 0);
        QTest::keyClicks(edit_, QString::fromStdString(address.substr(0, static_cast<std::size_t>(typed))));
        const int expected = typed == 12 ? 17 : typed + typed / 2;  // the next pair after each separator
        EXPECT_EQ(edit_->Edit().FirstOpenPosition(0), expected) << typed << " typed";
    }
}

TEST_F(AddressFieldTest, ClickIntoABlankFieldStartsAtTheFirstPosition)
{
    other_->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(edit_->hasFocus());
    QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, QPoint(edit_->width() - 4, edit_->height() / 2));
    EXPECT_TRUE(edit_->hasFocus());
    EXPECT_EQ(edit_->cursorPosition(), 0);

    // A field with an entry takes the click where it hits, as any line edit.
    Fill("0011", 0);
    other_->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, QPoint(edit_->width() - 4, edit_->height() / 2));
    EXPECT_TRUE(edit_->hasFocus());
    EXPECT_EQ(edit_->cursorPosition(), 17);
}

TEST_F(AddressFieldTest, TabbingInPutsTheCaretOnTheFirstPosition)
{
    Fill("0011", 6);
    other_->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(other_, Qt::Key_Tab);
    ASSERT_TRUE(edit_->hasFocus());
    EXPECT_FALSE(edit_->hasSelectedText());
    EXPECT_EQ(edit_->cursorPosition(), 0);
}

TEST_F(AddressFieldTest, LocaleTimeSeparatorShowsBetweenThePairs)
{
    LocaleSeparators dots;
    dots.time = '.';
    Build(dots);
    QTest::keyClicks(edit_, "001122334455");
    EXPECT_EQ(Shown(), "00.11.22.33.44.55");
    edit_->SetTextFromOutside("66.77.88.99.AA.BB");
    EXPECT_EQ(Shown(), "66.77.88.99.AA.BB");
    EXPECT_EQ(edit_->Edit().GetEnteredText(), "66778899AABB");
}

// ---- the masked edit of a dialog, through QtView ----

enum : int { kPlain = 1001, kMasked = 1030 };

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
    ui::ControlTemplate masked = plain;
    masked.id = kMasked;
    masked.kind = ui::ControlKind::MaskedEdit;
    masked.rect = ui::Rect{7, 27, 100, 14};
    t.controls = {plain, masked};
    return t;
}

class AddressDialogTest : public ::testing::Test {
protected:
    void TearDown() override { ui::SetMaskedEditSeparators(std::nullopt); }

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
    QTest::keyClicks(field_, "000B24123456");
    EXPECT_EQ(recorder_.ActionsOf(kMasked), std::vector<ui::Notification>(12, ui::Notification::EditChange));
    EXPECT_EQ(view_->GetText(kMasked), "00:0B:24:12:34:56");
    EXPECT_EQ(view_->MaskedEditEnteredText(kMasked), "000B24123456");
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
    ui::SetMaskedEditSeparators(dots);
    Build();
    ASSERT_NE(field_, nullptr);
    EXPECT_EQ(field_->text(), Latin1("__.__.__.__.__.__"));
    view_->SetText(kMasked, "001122334455");
    EXPECT_EQ(view_->GetText(kMasked), "00.11.22.33.44.55");
}

}  // namespace
}  // namespace quarn::qt

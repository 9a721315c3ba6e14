// QtView with real mouse and key events on the widgets it builds.
#include "qt/qt_view.h"

#include "qt/dialog_units.h"
#include "qt/painted_icons.h"
#include "qt/widgets.h"
#include "qt_test_support.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFontInfo>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quarn::qt {
namespace {

using namespace testing;
using ui::Notification;

// Fixture giving each test a shown, active view of the shared test template with recorder_ as its
// listener, so every notification a test triggers lands in recorder_.
class QtViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // English is fixed here so the accessible names and texts checked below are the English
        // ones.
        view_ = std::make_unique<QtView>(template_, Language::English);
        // The listener is attached before the window is shown so showing goes through the same
        // notification path the tests rely on.
        view_->SetListener(&recorder_);
        view_->ShowWindow(true);
        ShowActive(view_->Widget());
        // Without this the focus notes from showing would be counted by every test; for example,
        // the list click test expects exactly four notes.
        recorder_.Clear();  // the focus that came with the window
    }
    void TearDown() override
    {
        // recorder_ is declared after view_ and so is destroyed first; detaching here keeps
        // anything the view raises while it is torn down from reaching a destroyed recorder.
        if (view_) view_->SetListener(nullptr);
    }

    QtView& view() { return *view_; }
    // QTest::mouseClick with no position presses and releases at the centre of the control's
    // widget, so the click lands inside it.
    void Click(int id) { QTest::mouseClick(view().ControlWidget(id), Qt::LeftButton); }

    // const and filled before SetUp runs; tests walk its controls to know what the view was asked
    // to build.
    const ui::DialogTemplate template_ = TestTemplate();
    std::unique_ptr<QtView> view_;
    Recorder recorder_;
};

// Pixels from dialog units, worked out here on their own: each edge rounded to the
// nearest pixel.
QRect ExpectedPixels(const ui::Rect& rect, const QFont& font)
{
    // The metrics of the font the view ended up with, not the requested one, so the expectation
    // follows whatever family the font resolves to.
    const QFontMetrics metrics(font);
    // The advance of the 52 letters divided by 26 is twice the mean letter width, and (n + 1) / 2
    // halves it rounding up: an advance of 364 gives 14, then 7.
    const int baseX =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    // The vertical base is the full line height, which dialog units divide into eighths.
    const int baseY = metrics.height();
    // Rounds half up: with baseX 7, 10 units give 70 / 4 = 17.5, which becomes 18.
    auto edge = [](int units, int base, int divisor) {
        return static_cast<int>(std::floor(units * base / double(divisor) + 0.5));
    };
    // Width and height come from the two rounded edges rather than from rounding the size, so
    // controls that touch in dialog units also touch in pixels.
    const int left = edge(rect.x, baseX, 4), right = edge(rect.x + rect.width, baseX, 4);
    const int top = edge(rect.y, baseY, 8), bottom = edge(rect.y + rect.height, baseY, 8);
    return QRect(left, top, right - left, bottom - top);
}

// Builds a one-control dialog by hand for each font name, then checks that the font, the list's
// placement and the dialog's size all follow the independent computation above.
TEST(QtViewGeometryTest, ControlsLandAtTheirDialogUnitsInTheDialogFont)
{
    // Two different requested names, to show that both resolve to one and the same family.
    for (const char* fontName : {"System", "Arial"}) {
        ui::DialogTemplate dialogTemplate;
        dialogTemplate.id = 1;
        dialogTemplate.width = 223;
        dialogTemplate.height = 175;
        dialogTemplate.fontName = fontName;
        dialogTemplate.fontPointSize = 10;
        ui::ControlTemplate list;
        list.id = 1007;
        list.kind = ui::ControlKind::ListView;
        list.rect = ui::Rect{10, 6, 203, 98};
        dialogTemplate.controls.push_back(list);

        QtView view(dialogTemplate, Language::English);
        const QFont font = view.Widget()->font();
        // The requested name is not used as it stands; both names must come out as this family.
        EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans")) << fontName;
        EXPECT_EQ(view.ControlWidget(1007)->geometry(), ExpectedPixels(list.rect, font)) << fontName;
        // The dialog itself is measured from the origin, so only its size is compared.
        EXPECT_EQ(view.Widget()->size(), ExpectedPixels(ui::Rect{0, 0, 223, 175}, font).size()) << fontName;
    }
}

// Every named control is reachable three ways (ControlWidget, its object name and its "controlId"
// property), and sits where its dialog units put it.
TEST_F(QtViewTest, EveryControlCarriesItsIdAndSitsAtItsRectangle)
{
    const QFont font = view().Widget()->font();
    for (const ui::ControlTemplate& control : template_.controls) {
        // Controls with id -1 have no id to look up, so they are skipped.
        if (control.id == -1) continue;
        QWidget* widget = view().ControlWidget(control.id);
        ASSERT_NE(widget, nullptr) << control.id;
        EXPECT_EQ(view().Widget()->findChild<QWidget*>(QString::number(control.id)), widget) << control.id;
        EXPECT_EQ(widget->property("controlId").toInt(), control.id);
        // Combo boxes are as high as their closed box, animations as their clip, a spin
        // aligned to its buddy takes the buddy's right edge.
        using K = ui::ControlKind;
        // These kinds are sized by their own content or neighbours and are checked separately
        // below, not against their template rect.
        if (control.kind == K::Combo || control.kind == K::Animation || control.kind == K::Spin || control.id == kBuddy) continue;
        EXPECT_EQ(widget->geometry(), ExpectedPixels(control.rect, font)) << control.id;
    }
    // The spin is laid over the right end of its buddy: it ends where the buddy's rect ends, and
    // the buddy widget is shortened to end just before it.
    const QRect buddy = ExpectedPixels(template_.Find(kBuddy)->rect, font);
    const QRect spin = view().ControlWidget(kSpin)->geometry();
    EXPECT_EQ(spin.right(), buddy.right());
    // QRect::right() is the last pixel inside, so the buddy ending directly before the spin means
    // its right() + 1 equals the spin's left().
    EXPECT_EQ(view().ControlWidget(kBuddy)->geometry().right() + 1, spin.left());
    EXPECT_EQ(spin.height(), buddy.height());
}

// A plain button reports Clicked; the buttons with ids 1 and 2 instead call the OK and Cancel
// handlers and raise no action.
TEST_F(QtViewTest, ButtonsRaiseClickedAndOkAndCancelGoToTheirHandlers)
{
    Click(kSearch);
    EXPECT_EQ(recorder_.ActionsOf(kSearch), std::vector<Notification>{Notification::Clicked});
    Click(1);
    EXPECT_EQ(recorder_.oks, 1);
    Click(2);
    EXPECT_EQ(recorder_.cancels, 1);
    EXPECT_TRUE(recorder_.ActionsOf(1).empty());
    EXPECT_TRUE(recorder_.ActionsOf(2).empty());

    // Once disabled, the button ignores the click, so the recorded count stays at the one from the
    // first click.
    view().Enable(kSearch, false);
    Click(kSearch);
    EXPECT_EQ(recorder_.ActionsOf(kSearch).size(), 1u) << "a disabled button takes no click";
}

// Text set by the program and text typed by the user both raise EditChange for the edit's id.
TEST_F(QtViewTest, TypingAndSettingTheTextRaiseEditChange)
{
    view().SetText(kUser, "adm");
    ASSERT_EQ(recorder_.Of(Notification::EditChange).size(), 1u);
    // Dropped so the count below holds only the typed characters.
    recorder_.notes.clear();

    auto* edit = Find<QLineEdit>(view(), kUser);
    edit->setFocus();
    // end(false) moves the cursor after "adm" without selecting it, so the typed keys append
    // instead of replacing.
    edit->end(false);
    QTest::keyClicks(edit, "in");
    EXPECT_EQ(view().GetText(kUser), "admin");
    // One EditChange for each typed character: "in" gives two.
    EXPECT_EQ(recorder_.Of(Notification::EditChange).size(), 2u);
    for (const ui::NotifyInfo& info : recorder_.Of(Notification::EditChange)) EXPECT_EQ(info.id, kUser);

    // What a person types comes back as UTF-8.
    view().SetText(kPassword, "");
    auto* password = Find<QLineEdit>(view(), kPassword);
    // The password field is the kind of edit that hides what is typed.
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->setFocus();
    // Whatever the user types goes in as a QString; GetText must return exactly the UTF-8 bytes
    // that string was built from.
    TypeText(password, QString::fromUtf8("\xED\x95\x9C!"));
    EXPECT_EQ(view().GetText(kPassword), "\xED\x95\x9C!");
}

TEST_F(QtViewTest, LimitsDigitsAndCapitalsApplyToTyping)
{
    // Each case first sets the text from the program, then types at its end and expects the
    // result.
    struct Case {
        int id;
        const char* before;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {kUser, "", "abcdefg", "abcde"},             // at most 5
        {kNumberEdit, "", "1a2-b3", "123"},          // digits only
        {kUser, "longer text", "x", "longer text"},  // longer by program: no more typing
    };
    // The cases share the view, so each one's SetText replaces what the case before it left.
    for (const Case& test : cases) {
        view().SetText(test.id, test.before);
        auto* edit = Find<QLineEdit>(view(), test.id);
        edit->setFocus();
        edit->end(false);
        // Refused keys are dropped one by one: in "1a2-b3" only the digits stay, and past a limit
        // of 5 "fg" is dropped.
        QTest::keyClicks(edit, test.typed);
        EXPECT_EQ(view().GetText(test.id), test.after) << test.typed;
    }
    // ... but it may still shrink.
    QTest::keyClick(Find<QLineEdit>(view(), kUser), Qt::Key_Backspace);
    // The text set by the program was longer than the limit, yet Backspace still removes its last
    // character.
    EXPECT_EQ(view().GetText(kUser), "longer tex");
}

TEST_F(QtViewTest, RadioGroupsCheckOneButtonEachAndStartWithNone)
{
    // No radio button starts checked, in either group.
    for (int id : {kRadioA, kRadioB, kRadioC, kRadioX, kRadioY}) EXPECT_EQ(view().GetCheck(id), 0);
    // X is in the second group; checking it here lets the later check show that clicks in the
    // first group leave it alone.
    view().SetCheck(kRadioX, 1);
    Click(kRadioB);
    EXPECT_EQ(view().GetCheck(kRadioA), 0);
    EXPECT_EQ(view().GetCheck(kRadioB), 1);
    Click(kRadioC);
    EXPECT_EQ(view().GetCheck(kRadioB), 0);
    EXPECT_EQ(view().GetCheck(kRadioC), 1);
    EXPECT_EQ(view().GetCheck(kRadioX), 1) << "the next group is its own";
    // A click on the checked button keeps it checked and is still a click.
    Click(kRadioC);
    EXPECT_EQ(view().GetCheck(kRadioC), 1);
    EXPECT_EQ(recorder_.ActionsOf(kRadioC), (std::vector<Notification>{Notification::Clicked, Notification::Clicked}));

    // Two checked by the program: a click leaves only the clicked one.
    view().SetCheck(kRadioA, 1);
    view().SetCheck(kRadioB, 1);
    Click(kRadioA);
    EXPECT_EQ(view().GetCheck(kRadioA), 1);
    EXPECT_EQ(view().GetCheck(kRadioB), 0);
    EXPECT_EQ(view().GetCheck(kRadioC), 0);
}

// Each click flips the check box and is recorded as Clicked.
TEST_F(QtViewTest, CheckBoxTogglesOnClick)
{
    Click(kCheck);
    EXPECT_EQ(view().GetCheck(kCheck), 1);
    Click(kCheck);
    EXPECT_EQ(view().GetCheck(kCheck), 0);
    EXPECT_EQ(recorder_.ActionsOf(kCheck), (std::vector<Notification>{Notification::Clicked, Notification::Clicked}));
}

// Fixture adding a list with three columns (the middle one of width 0), full-row selection and
// three rows, with a pointer to the underlying table.
class QtListTest : public QtViewTest {
protected:
    void SetUp() override
    {
        QtViewTest::SetUp();
        view().ListInsertColumn(kList, 0, "          Name", 80, ui::Align::Left);
        view().ListInsertColumn(kList, 1, "code", 0, ui::Align::Left);
        view().ListInsertColumn(kList, 2, "        IPAddr", 90, ui::Align::Left);
        view().ListSetFullRowSelect(kList, true, true);
        // Each name goes in at row 0 and pushes the earlier ones down, so the rows read first,
        // second, third.
        for (const char* name : {"third", "second", "first"}) view().ListInsertItem(kList, 0, name);
        table_ = Find<QTableWidget>(view(), kList);
    }
    // The centre of the row's first cell in viewport coordinates, the point the mouse tests press
    // on.
    QPoint RowPoint(int row) const { return table_->visualRect(table_->model()->index(row, 0)).center(); }
    QTableWidget* table_ = nullptr;
};

// Header captions keep their leading spaces, a width of 0 hides the column, and full-row selection
// gives single row selection with a grid and header sections that cannot be clicked.
TEST_F(QtListTest, HeaderTextsAreExactAndWidthZeroColumnsHidden)
{
    EXPECT_EQ(table_->horizontalHeaderItem(0)->text(), QStringLiteral("          Name"));
    EXPECT_EQ(table_->horizontalHeaderItem(2)->text(), QStringLiteral("        IPAddr"));
    EXPECT_TRUE(table_->isColumnHidden(1));
    EXPECT_FALSE(table_->isColumnHidden(2));
    EXPECT_EQ(table_->columnWidth(2), 90);
    EXPECT_TRUE(table_->showGrid());
    EXPECT_EQ(table_->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table_->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(table_->horizontalHeader()->sectionsClickable());
}

// The name "SYSTEM_FIXED_FONT" is taken as a request for a fixed-pitch font at the given point
// size.
TEST_F(QtListTest, SystemFixedFontIsTheDesktopsFixedPitchFont)
{
    view().ListSetFont(kList, "SYSTEM_FIXED_FONT", 9);
    EXPECT_TRUE(QFontInfo(table_->font()).fixedPitch());
    EXPECT_DOUBLE_EQ(table_->font().pointSizeF(), 9.0);
}

// A first click on a row moves the focus to the list, selects the row and only then reports the
// click, each note carrying the row.
TEST_F(QtListTest, ClickingARowSelectsItThenReportsTheClick)
{
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, RowPoint(1));
    // The focus comes to the list first, then the row is selected, then the click.
    const std::vector<ui::NotifyInfo> notes = recorder_.notes;
    ASSERT_EQ(notes.size(), 4u);
    // The focus leaves the control that held it after the window was shown.
    EXPECT_EQ(notes[0].code, Notification::KillFocus);
    EXPECT_EQ(notes[1].code, Notification::SetFocus);
    EXPECT_EQ(notes[1].id, kList);
    EXPECT_EQ(notes[2].code, Notification::ListItemChanged);
    EXPECT_EQ(notes[2].item, 1);
    EXPECT_EQ(notes[3].code, Notification::ListClick);
    EXPECT_EQ(notes[3].item, 1);
    EXPECT_EQ(view().ListSelected(kList), 1);

    // The same row again: no change, only the click.
    recorder_.Clear();
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, RowPoint(1));
    // Row 1 is already selected, so there is no ListItemChanged this time.
    EXPECT_EQ(recorder_.CodesOf(kList), std::vector<Notification>{Notification::ListClick});

    // The keyboard selects too.
    recorder_.Clear();
    // Down from row 1 selects row 2 and raises ListItemChanged for it.
    QTest::keyClick(table_, Qt::Key_Down);
    ASSERT_EQ(recorder_.Of(Notification::ListItemChanged).size(), 1u);
    EXPECT_EQ(recorder_.Of(Notification::ListItemChanged)[0].item, 2);
}

// A double click raises ListDoubleClick once, after the change and click of its first half.
TEST_F(QtListTest, DoubleClickIsReportedOnceAfterItsClick)
{
    // As the window system delivers it: press, release, press, double click, release.
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, RowPoint(0));
    QTest::mousePress(table_->viewport(), Qt::LeftButton, {}, RowPoint(0));
    QTest::mouseDClick(table_->viewport(), Qt::LeftButton, {}, RowPoint(0));
    QTest::mouseRelease(table_->viewport(), Qt::LeftButton, {}, RowPoint(0));
    EXPECT_EQ(recorder_.ActionsOf(kList),
              (std::vector<Notification>{Notification::ListItemChanged, Notification::ListClick, Notification::ListDoubleClick}));
    ASSERT_EQ(recorder_.Of(Notification::ListDoubleClick).size(), 1u);
    EXPECT_EQ(recorder_.Of(Notification::ListDoubleClick)[0].item, 0);
}

// A right click reports the row under the mouse and the screen position, and leaves the selection
// where the program put it.
TEST_F(QtListTest, RightClickReportsRowAndScreenPositionWithoutSelecting)
{
    view().ListSelect(kList, 2);
    QTest::mouseClick(table_->viewport(), Qt::RightButton, {}, RowPoint(0));
    const std::vector<ui::NotifyInfo> rights = recorder_.Of(Notification::ListRightClick);
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(rights[0].item, 0);
    // The report is in screen coordinates, so the viewport point is mapped to global for
    // comparison.
    const QPoint global = table_->viewport()->mapToGlobal(RowPoint(0));
    EXPECT_EQ(QPoint(rights[0].x, rights[0].y), global);
    EXPECT_EQ(view().ListSelected(kList), 2);
    EXPECT_TRUE(recorder_.Of(Notification::ListItemChanged).empty());

    // Below the rows: no row.
    QTest::mouseClick(table_->viewport(), Qt::RightButton, {}, QPoint(5, table_->viewport()->height() - 2));
    ASSERT_EQ(recorder_.Of(Notification::ListRightClick).size(), 2u);
    EXPECT_EQ(recorder_.Of(Notification::ListRightClick)[1].item, -1);
}

// Images are given by name and painted from it: row 0 gets image 1, "idle", and row 1 gets none.
TEST_F(QtListTest, ImagesAreDrawnFromTheirNames)
{
    view().ListSetImages(kList, {"connected", "idle"});
    view().ListSetItemImage(kList, 0, 1);
    const QIcon icon = table_->item(0, 0)->icon();
    ASSERT_FALSE(icon.isNull());
    // Row 0's icon is drawn at 16 by 16 and one pixel of it is compared with the colour painted
    // for the name "idle".
    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(image.pixelColor(8, 3).rgb(), NamedIconColor("idle").rgb()) << "the tile of its own name";
    // The two names must paint different colours, or the pixel check above could not tell which
    // image was drawn.
    EXPECT_NE(NamedIconColor("idle"), NamedIconColor("connected"));
    EXPECT_TRUE(table_->item(1, 0)->icon().isNull());
}

// A dialog with one tree: selecting an item by mouse reports the handle that TreeInsert returned
// for that item.
TEST(QtTreeTest, ClickingAnItemReportsItsHandle)
{
    ui::DialogTemplate dialogTemplate;
    dialogTemplate.id = 2;
    dialogTemplate.width = 120;
    dialogTemplate.height = 90;
    dialogTemplate.fontName = "Arial";
    ui::ControlTemplate tree;
    tree.id = 1113;
    tree.kind = ui::ControlKind::TreeView;
    tree.rect = ui::Rect{5, 5, 110, 80};
    tree.style = ui::kTreeLines;
    dialogTemplate.controls.push_back(tree);
    QtView view(dialogTemplate, Language::English);
    Recorder recorder;
    view.SetListener(&recorder);
    ShowActive(view.Widget());

    view.TreeSetImages(1113, {"repeater", "station"});
    // An empty TreeItem as the parent puts "Repeater 1" at the top level with image 0; the station
    // goes under it with image 1.
    const ui::TreeItem top = view.TreeInsert(1113, ui::TreeItem{}, "Repeater 1", 0);
    const ui::TreeItem child = view.TreeInsert(1113, top, "Station", 1);
    // Expanding the top item makes the child visible, so it has a rect to click.
    view.TreeExpand(1113, top);
    auto* widget = Find<QTreeWidget>(view, 1113);
    ASSERT_EQ(widget->topLevelItemCount(), 1);
    QTreeWidgetItem* item = widget->topLevelItem(0)->child(0);
    EXPECT_TRUE(widget->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(item->icon(0).isNull());
    // Drops the notes from showing, inserting and expanding, leaving only those from the click.
    recorder.Clear();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(item).center());
    const std::vector<ui::NotifyInfo> changes = recorder.Of(Notification::TreeSelChange);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].item, child.handle);
    // recorder is declared after view and is destroyed first, so it is detached here first.
    view.SetListener(nullptr);
}

TEST_F(QtViewTest, TabMouseClickChangesThenClicksAndTheKeyboardOnlyChanges)
{
    for (const char* caption : {"  Operation Mode  ", "  Bluetooth  ", "  Connections  "}) {
        // Inserting at TabCount appends, so the tabs keep this order at 0, 1 and 2.
        view().TabInsert(kTabs, view().TabCount(kTabs), caption);
    }
    auto* host = qobject_cast<TabHost*>(view().ControlWidget(kTabs));
    ASSERT_NE(host, nullptr);
    TabStrip* strip = host->Strip();
    EXPECT_EQ(strip->tabText(0), QStringLiteral("  Operation Mode  "));

    // Clicking a tab that is not selected raises TabSelChange before TabClick.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    ASSERT_EQ(recorder_.notes.size(), 2u);
    EXPECT_EQ(recorder_.notes[0].code, Notification::TabSelChange);
    EXPECT_EQ(recorder_.notes[1].code, Notification::TabClick);
    EXPECT_EQ(view().TabCurSel(kTabs), 1);

    recorder_.Clear();
    // Tab 1 is already selected, so only TabClick is raised.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    EXPECT_EQ(recorder_.CodesOf(kTabs), std::vector<Notification>{Notification::TabClick});

    recorder_.Clear();
    // setFocus by itself raises SetFocus; Right then moves the selection from 1 to 2 without any
    // TabClick.
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_EQ(recorder_.CodesOf(kTabs), (std::vector<Notification>{Notification::SetFocus, Notification::TabSelChange}));
    EXPECT_EQ(view().TabCurSel(kTabs), 2);
}

// Every key pressed in a control passes through the listener's key filter with the id of the
// control that has the focus; Enter and Escape then go on to the OK and Cancel handlers.
TEST_F(QtViewTest, EnterAndEscapeGoThroughTheKeyFilterToOkAndCancel)
{
    auto* edit = Find<QLineEdit>(view(), kUser);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(recorder_.keys.size(), 1u);
    EXPECT_EQ(recorder_.keys[0], std::make_pair(ui::Key::Enter, int(kUser)));
    EXPECT_EQ(recorder_.oks, 1);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(recorder_.keys.back(), std::make_pair(ui::Key::Escape, int(kUser)));
    EXPECT_EQ(recorder_.cancels, 1);
    // A key without a role of its own is still passed to the filter, as Other, and calls neither
    // handler.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(recorder_.keys.back(), std::make_pair(ui::Key::Other, int(kUser)));
    // Three key presses give three filter calls, so no key reaches the filter twice.
    EXPECT_EQ(recorder_.keys.size(), 3u) << "each key is seen once";

    // A dialog that consumes Enter keeps its window.
    recorder_.Clear();
    // The recorder reports Enter as consumed, so it goes no further and OK is not called.
    recorder_.consumeKeys = {ui::Key::Enter};
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(recorder_.oks, 0);

    // The close box cancels without a key.
    recorder_.Clear();
    // Closing the window calls Cancel without passing a key through the filter, and the window
    // stays shown for the dialog to close itself.
    view().Widget()->close();
    EXPECT_EQ(recorder_.cancels, 1);
    EXPECT_TRUE(recorder_.keys.empty());
    EXPECT_TRUE(view().Widget()->isVisible()) << "the dialog decides whether it ends";
}

// In the multi-line notes edit Enter inserts a line break instead of calling OK, and GetText
// returns the break as CRLF.
TEST_F(QtViewTest, EnterInAnEditThatWantsItIsALineBreak)
{
    auto* notes = Find<QPlainTextEdit>(view(), kNotes);
    notes->setFocus();
    QTest::keyClicks(notes, "one");
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "two");
    EXPECT_EQ(recorder_.oks, 0);
    EXPECT_EQ(view().GetText(kNotes), "one\r\ntwo");
    EXPECT_FALSE(recorder_.Of(Notification::EditChange).empty());
}

// The arrows and the Up and Down keys in the buddy move the position within the range, write it
// into the buddy and raise SpinDelta carrying the new position.
TEST_F(QtViewTest, SpinArrowsAndArrowKeysWriteTheBuddy)
{
    // A range of 0 to 3 starting at 1, so two steps up reach the top.
    view().SpinSetRange(kSpin, 0, 3);
    view().SpinSetPos(kSpin, 1);
    auto* arrows = qobject_cast<SpinArrows*>(view().ControlWidget(kSpin));
    ASSERT_NE(arrows, nullptr);
    QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
    EXPECT_EQ(view().GetText(kBuddy), "2");
    EXPECT_EQ(view().SpinPos(kSpin), 2);

    auto* buddy = Find<QLineEdit>(view(), kBuddy);
    buddy->setFocus();
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(view().GetText(kBuddy), "3");
    // At 3 the Up key changes nothing and raises no SpinDelta, which is why only three moves are
    // recorded below.
    QTest::keyClick(buddy, Qt::Key_Up);  // at the end of the range: no move
    EXPECT_EQ(view().GetText(kBuddy), "3");
    QTest::mouseClick(arrows->DownButton(), Qt::LeftButton);
    EXPECT_EQ(view().GetText(kBuddy), "2");

    std::vector<int> moves;
    for (const ui::NotifyInfo& info : recorder_.Of(Notification::SpinDelta)) moves.push_back(info.item);
    EXPECT_EQ(moves, (std::vector<int>{2, 3, 2}));

    // A number typed into the buddy is where the arrows start from.
    buddy->selectAll();
    QTest::keyClicks(buddy, "0");
    QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
    EXPECT_EQ(view().GetText(kBuddy), "1");
}

// An IP field is four small edits: a third digit or a dot moves on to the next one, a value above
// 255 is refused, and the count returned is that of the non-empty octets.
TEST_F(QtViewTest, IpFieldTypesOctetsAndCountsTheFilledOnes)
{
    auto* field = qobject_cast<IpAddressField*>(view().ControlWidget(kAddress));
    ASSERT_NE(field, nullptr);
    field->FieldEdit(0)->setFocus();
    QTest::keyClicks(field->FieldEdit(0), "192");  // the third digit moves on
    // The focus has moved, so the keys go to whichever octet edit now has it.
    QTest::keyClicks(QApplication::focusWidget(), "16.");
    // "99" is accepted; a third 9 would make 999 and is refused, so the third octet stays 99.
    QTest::keyClicks(QApplication::focusWidget(), "999");  // above 255: refused after "99"
    std::array<std::uint8_t, 4> octets{};
    // Three octets are filled; the empty fourth reads back as 0 and is not counted.
    EXPECT_EQ(view().IpGetAddress(kAddress, octets), 3);
    EXPECT_EQ(octets, (std::array<std::uint8_t, 4>{192, 16, 99, 0}));
    // The text keeps the empty fourth octet as nothing after the last dot.
    EXPECT_EQ(view().GetText(kAddress), "192.16.99.");
    EXPECT_FALSE(recorder_.Of(Notification::EditChange).empty());
    EXPECT_EQ(recorder_.Of(Notification::EditChange).front().id, kAddress);
    // Focus in any octet edit is reported as the whole field's id.
    EXPECT_EQ(view().FocusedControl(), kAddress);

    view().IpSetAddress(kAddress, {127, 0, 0, 1});
    EXPECT_EQ(field->FieldEdit(3)->text(), QStringLiteral("1"));
}

// The console is a read-only, unwrapped edit with both scroll bars always shown; it returns the
// exact bytes it was given and shows each CRLF-ended line as its own block.
TEST_F(QtViewTest, ConsoleShowsLinesAndKeepsEveryByte)
{
    auto* console = Find<QPlainTextEdit>(view(), kConsole);
    EXPECT_TRUE(console->isReadOnly());
    EXPECT_EQ(console->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(console->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(console->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    std::string log = "help\r\n";
    view().SetText(kConsole, log);
    // Bytes that are not UTF-8 must come back from GetText unchanged.
    log += "+OK Server Mode\r\n\xB0\xA1\r\n";  // bytes that are not UTF-8
    view().SetText(kConsole, log);
    EXPECT_EQ(view().GetText(kConsole), log);
    // Four blocks: three lines and the empty block after the final CRLF.
    EXPECT_EQ(console->document()->blockCount(), 4);
    EXPECT_EQ(console->document()->findBlockByNumber(1).text(), QStringLiteral("+OK Server Mode"));
    // Each of those bytes is shown as the Latin-1 character with the same value.
    EXPECT_EQ(console->document()->findBlockByNumber(2).text(), QString::fromLatin1("\xB0\xA1"));
    view().ScrollToEnd(kConsole);
    // characterCount counts the document's final paragraph separator, so the last position a
    // cursor can take is one less.
    EXPECT_EQ(console->textCursor().position(), console->document()->characterCount() - 1);

    view().SetText(kConsole, "");
    EXPECT_TRUE(console->toPlainText().isEmpty());
    // All recorded notes are EditChange: setting, scrolling and clearing raise nothing else.
    EXPECT_EQ(recorder_.notes.size(), recorder_.Of(Notification::EditChange).size()) << "only the texts set raise";
}

// A selection made with the keyboard raises ComboSelChange with its index, and typing into an
// editable combo raises EditChange with exactly what was typed.
TEST_F(QtViewTest, CombosReportTheUsersChoiceAndTyping)
{
    auto* choice = Find<QComboBox>(view(), kChoice);
    choice->setFocus();
    // With nothing selected before, Down picks the first entry.
    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(view().ComboCurSel(kChoice), 0);
    EXPECT_EQ(view().GetText(kChoice), "low");
    ASSERT_FALSE(recorder_.Of(Notification::ComboSelChange).empty());
    EXPECT_EQ(recorder_.Of(Notification::ComboSelChange).back().item, 0);

    auto* free = Find<QComboBox>(view(), kFree);
    // The editable combo starts with no selection and no text.
    EXPECT_EQ(view().ComboCurSel(kFree), -1);
    EXPECT_EQ(view().GetText(kFree), "");
    free->setFocus();
    QTest::keyClicks(free->lineEdit(), "al");
    EXPECT_EQ(view().GetText(kFree), "al") << "no completion of its own";
    EXPECT_FALSE(recorder_.Of(Notification::EditChange).empty());
}

// SetFocus from the program raises nothing; a focus move made with the keyboard raises one
// KillFocus for the control left and one SetFocus for the control reached.
TEST_F(QtViewTest, FocusMovesAreReportedOnceAPerson)
{
    view().SetFocus(kUser);
    EXPECT_TRUE(recorder_.notes.empty()) << "the program's own focus change is silent";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(recorder_.notes.size(), 2u);
    EXPECT_EQ(recorder_.notes[0].id, kUser);
    EXPECT_EQ(recorder_.notes[0].code, Notification::KillFocus);
    EXPECT_EQ(recorder_.notes[1].id, kPassword);
    EXPECT_EQ(recorder_.notes[1].code, Notification::SetFocus);

    // Moving between the fields of one IP address is not leaving it.
    auto* field = qobject_cast<IpAddressField*>(view().ControlWidget(kAddress));
    // With mouse focus moved between octet edits of one field, no KillFocus or SetFocus is raised.
    field->FieldEdit(0)->setFocus(Qt::MouseFocusReason);
    recorder_.Clear();
    field->FieldEdit(2)->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(recorder_.notes.empty());
}

// Tab visits the controls in template order and returns to the start, with one stop for each radio
// group.
TEST_F(QtViewTest, TabGoesThroughTheControlsInTemplateOrder)
{
    view().SetFocus(kUser);
    std::vector<int> visited{kUser};
    // 40 presses bound the loop, so a Tab order that never returns to kUser still ends the test.
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int id = view().FocusedControl();
        if (id == kUser) break;
        // Consecutive presses that report the same control are recorded once.
        if (id != visited.back()) visited.push_back(id);
    }
    // One stop for each radio group (the arrow keys move inside it), as on the platform.
    std::vector<int> expected;
    for (const ui::ControlTemplate& control : template_.controls) {
        using K = ui::ControlKind;
        // Statics, group boxes, spins and animations are not Tab stops.
        if (control.kind == K::Static || control.kind == K::GroupBox || control.kind == K::Spin || control.kind == K::Animation)
            continue;
        // Only the radio button that starts a group is a Tab stop.
        if (control.kind == K::Radio && !(control.style & ui::kGroupStart)) continue;
        expected.push_back(control.id);
    }
    EXPECT_EQ(visited, expected);

    // Within a group the Down key moves the focus to the next button, checks it and reports it as
    // Clicked.
    Click(kRadioA);
    recorder_.Clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(view().FocusedControl(), kRadioB);
    EXPECT_EQ(view().GetCheck(kRadioB), 1);
    EXPECT_EQ(recorder_.ActionsOf(kRadioB), std::vector<Notification>{Notification::Clicked});
}

// A label's mnemonic leads to the field after it, controls carry accessible names, a group box
// title is centred, and the control id goes into the accessible description only when
// QUARN_A11Y_IDS is set.
TEST_F(QtViewTest, LabelsAndNamesServeTheKeyboardAndAssistiveTools)
{
    auto* label = Find<QLabel>(view(), kUserLabel);
    EXPECT_EQ(label->buddy(), view().ControlWidget(kUser)) << "the mnemonic of a label moves to the next field";
    EXPECT_EQ(view().ControlWidget(kSearch)->accessibleName(), QStringLiteral("Search"));
    EXPECT_EQ(view().ControlWidget(kCheck)->accessibleName(), QStringLiteral("Remember"));
    EXPECT_EQ(view().ControlWidget(kUser)->accessibleName(), QStringLiteral("User name"));
    EXPECT_EQ(view().ControlWidget(kPassword)->accessibleName(), QStringLiteral("Password"));
    EXPECT_EQ(view().ControlWidget(kAddress)->accessibleName(), QStringLiteral("IP Address"));
    EXPECT_EQ(view().ControlWidget(kChoice)->accessibleName(), QStringLiteral("Choice"));
    EXPECT_TRUE(view().ControlWidget(kSearch)->accessibleDescription().isEmpty());

    auto* group = qobject_cast<QGroupBox*>(view().Widget()->findChild<QGroupBox*>());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    // Set only while this one view is built and unset right after, so no other view in the run
    // sees it.
    qputenv("QUARN_A11Y_IDS", "1");
    QtView withIds(template_, Language::English);
    qunsetenv("QUARN_A11Y_IDS");
    // The description is the control's id as decimal text.
    EXPECT_EQ(withIds.ControlWidget(kSearch)->accessibleDescription(), QStringLiteral("1008"));
    EXPECT_EQ(withIds.ControlWidget(kList)->accessibleDescription(), QStringLiteral("1007"));
}

// A view built for Korean takes the Korean font, and the caption comes back as the same UTF-8
// bytes that become the window title.
TEST_F(QtViewTest, KoreanTextsUseTheKoreanFontAndCaption)
{
    QtView korean(template_, Language::Korean);
    EXPECT_EQ(QFontInfo(korean.Widget()->font()).family(), QStringLiteral("NanumGothic"));
    EXPECT_EQ(korean.Caption(), "\xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8");
    EXPECT_EQ(korean.Widget()->windowTitle(), QString::fromUtf8("\xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8"));
}

// Frames advance while playing, starting from 0, and stop advancing once stopped.
TEST_F(QtViewTest, AnimationTurnsWhilePlaying)
{
    auto* animation = qobject_cast<AnimationWidget*>(view().ControlWidget(kAnimation));
    ASSERT_NE(animation, nullptr);
    // The widget is exactly one clip square, not the size in its template.
    EXPECT_EQ(animation->size(), QSize(AnimationWidget::kClipSize, AnimationWidget::kClipSize));
    view().AnimationPlay(kAnimation);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_EQ(animation->Frame(), 0);
    // Waits for the frames themselves rather than counting those a fixed time brings, which
    // a loaded machine delivers late or not at all.
    EXPECT_TRUE(QTest::qWaitFor([animation] { return animation->Frame() >= 3; }, 10000)) << animation->Frame();
    view().AnimationStop(kAnimation);
    EXPECT_FALSE(animation->IsPlaying());
    const int frame = animation->Frame();
    // Three frame periods in milliseconds; a clip still running would have moved on by then.
    QTest::qWait(3 * 1000 / AnimationWidget::kFramesPerSecond);  // a stopped clip shows no further frame
    EXPECT_EQ(animation->Frame(), frame);
}

}  // namespace
}  // namespace quarn::qt

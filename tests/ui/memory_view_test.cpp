/*
 * Tests MemoryView in two ways: it runs the shared ViewContract suite, and it drives the view the
 * way a person would, through Click, Type, Focus, row, tab, combo, tree and spin choices, and the
 * Enter, Escape and close keys. The MemoryViewDriving fixture builds the view from
 * DrivingTemplate, attaches a Recorder and shows the window before each test. Recorder turns every
 * notification into a short text line, so a test can compare the whole sequence as a vector of
 * strings. Its onNotify hook runs while a notification is being delivered, which lets a test check
 * that the view's state changed before the notification arrived.
 */
#include "ui/memory_view.h"
#include "control_rows.h"
#include "view_contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn::ui {
namespace {

using contract::ViewContract;
using contract::ViewFactory;

// Runs every ViewContract test against MemoryView. The factory builds the view from whichever
// template the suite passes, and ViewFactoryName gives the instance the name "MemoryView" in the
// test output.
INSTANTIATE_TEST_SUITE_P(Memory, ViewContract,
                         ::testing::Values(ViewFactory{
                             "MemoryView",
                             [](const DialogTemplate& t) -> std::unique_ptr<View> { return std::make_unique<MemoryView>(t); }}),
                         contract::ViewFactoryName);

// ---------------------------------------------------------------------------------------
// Driving the view like a person

enum : int {
    kApply = 200,
    kCheck = 201,
    kLimited = 202,   // at most 8 characters
    kDigits = 203,    // kNumber
    kCapitals = 204,  // kUpperCase
    kFixed = 205,     // read-only
    kNotes = 206,     // multi-line, want-return
    kConsole = 207,   // multi-line, want-return, read-only
    // kFree1 and kFree2 form one radio group and kModeA to kModeC another;
    // RadioChecksItselfAndClearsOnlyItsGroup expects a click in one group to leave the other group
    // unchanged.
    kFree1 = 210,
    kFree2 = 211,  // radio group started by an unnamed group box
    kModeA = 212,
    kModeB = 213,
    kModeC = 214,  // radio group started by its first button
    kLabel = 215,
    kDropList = 220,   // "a", "b", "c"
    kEditCombo = 221,  // editable: "x", "y"
    kList = 230,
    kTree = 240,
    kTabs = 250,
    kBuddy = 260,
    kSpin = 261,
    kAddress = 270,
    // Differs from the contract template's id, so the two templates cannot be confused.
    kDrivingTemplateId = 9901,
};

using quarn::testing::ControlRow;

// Builds a template with one control for each behaviour the driving tests exercise. Row order
// matters, because a radio group runs from one kGroupStart row to the next. The fifth ControlRow
// argument is the length limit, which is 8 for kLimited. Combo text lists the items separated by
// "\n"; for example "x\ny" gives the items {"x", "y"}, as the realisation test checks.
DialogTemplate DrivingTemplate()
{
    using K = ControlKind;
    DialogTemplate t;
    t.id = kDrivingTemplateId;
    // The second text is the Korean caption that TakesTextsInItsLanguageAndTheTemplateStyles
    // expects back byte for byte.
    t.caption = Bilingual{"Driving", "\xEC\x9A\xB4\xEC\xA0\x84"};
    t.controls = {
        ControlRow(1, K::Button, "OK", kDefaultButton),
        ControlRow(2, K::Button, "Cancel"),
        ControlRow(kApply, K::Button, "Apply"),
        ControlRow(kCheck, K::Check, "Keep"),
        ControlRow(kLimited, K::Edit, "", kNone, 8),
        ControlRow(kDigits, K::Edit, "", kNumber),
        ControlRow(kCapitals, K::Edit, "", kUpperCase),
        ControlRow(kFixed, K::Edit, "fixed", kReadOnly),
        ControlRow(kNotes, K::Edit, "", kMultiLine | kWantReturn),
        ControlRow(kConsole, K::Edit, "log", kMultiLine | kWantReturn | kReadOnly),
        ControlRow(-1, K::GroupBox, "Free", kGroupStart),
        ControlRow(kFree1, K::Radio, "One"),
        ControlRow(kFree2, K::Radio, "Two"),
        ControlRow(kModeA, K::Radio, "A", kGroupStart),
        ControlRow(kModeB, K::Radio, "B"),
        ControlRow(kModeC, K::Radio, "C"),
        ControlRow(kLabel, K::Static, "label", kGroupStart),
        ControlRow(kDropList, K::Combo, "a\nb\nc", kDropDownList),
        ControlRow(kEditCombo, K::Combo, "x\ny"),
        ControlRow(kList, K::ListView, ""),
        ControlRow(kTree, K::TreeView, ""),
        ControlRow(kTabs, K::Tab, ""),
        ControlRow(kBuddy, K::Edit, "", kNumber),
        ControlRow(kSpin, K::Spin, "", kAutoBuddy | kSetBuddyInt),
        ControlRow(kAddress, K::IpAddress, ""),
    };
    return t;
}

// Gives each Notification the name used in Recorder's lines; a value outside the switch prints as
// "?".
const char* CodeName(Notification code)
{
    switch (code) {
    case Notification::Clicked: return "Clicked";
    case Notification::EditChange: return "EditChange";
    case Notification::ComboSelChange: return "ComboSelChange";
    case Notification::ListItemChanged: return "ListItemChanged";
    case Notification::ListClick: return "ListClick";
    case Notification::ListDoubleClick: return "ListDoubleClick";
    case Notification::ListRightClick: return "ListRightClick";
    case Notification::TabClick: return "TabClick";
    case Notification::TabSelChange: return "TabSelChange";
    case Notification::TreeSelChange: return "TreeSelChange";
    case Notification::SpinDelta: return "SpinDelta";
    case Notification::SetFocus: return "SetFocus";
    case Notification::KillFocus: return "KillFocus";
    }
    return "?";
}

// Records everything the view reports. The all and events vectors hold the notifications as text,
// keys holds the pre-translated keys with the focused id, and calls holds the OnOK and OnCancel
// calls in order.
class Recorder : public ViewListener {
public:
    void OnNotify(const NotifyInfo& info) override
    {
        const bool focus = info.code == Notification::SetFocus || info.code == Notification::KillFocus;
        std::string text = std::string(CodeName(info.code)) + " " + std::to_string(info.id);
        // The item is appended when it is not -1, and it is always appended for list clicks, so a
        // click on empty space reads "ListClick 230 -1".
        if (info.item != -1 || info.code == Notification::ListClick || info.code == Notification::ListRightClick) {
            text += " " + std::to_string(info.item);
        }
        // Coordinates are appended only when at least one is non-zero, as in "ListRightClick 230 1
        // @300,400".
        if (info.x != 0 || info.y != 0) text += " @" + std::to_string(info.x) + "," + std::to_string(info.y);
        all.push_back(text);
        // Focus changes are kept out of events, so tests about actions need not list each SetFocus
        // and KillFocus line.
        if (!focus) events.push_back(text);
        // The hook runs after the line is stored, so it sees the same view state the notification
        // was raised in.
        if (onNotify) onNotify(info);
    }
    // Returning true means the key is consumed. EnterAndEscapeGoFirstToTheKeyFilter expects the
    // view then to skip OnOK and OnCancel and to return false from PressEnter and PressEscape.
    bool OnPreTranslateKey(Key key, int focused) override
    {
        keys.push_back(std::string(key == Key::Enter    ? "Enter"
                                   : key == Key::Escape ? "Escape"
                                                        : "Other") +
                       " " + std::to_string(focused));
        return consumeKeys;
    }
    void OnOK() override { calls.push_back("OK"); }
    void OnCancel() override { calls.push_back("Cancel"); }

    std::vector<std::string> all;     // every notification, focus changes included
    std::vector<std::string> events;  // the notifications without focus changes
    std::vector<std::string> keys;
    std::vector<std::string> calls;
    bool consumeKeys = false;
    std::function<void(const NotifyInfo&)> onNotify;
};

using Strings = std::vector<std::string>;

// The listener is attached before the window is shown, and the window must be shown because a
// hidden window takes no input (see KeysDoNotReachAHiddenWindow).
class MemoryViewDriving : public ::testing::Test {
protected:
    MemoryViewDriving()
    {
        view.SetListener(&recorder);
        view.ShowWindow(true);
    }

    MemoryView view{DrivingTemplate()};
    Recorder recorder;
};

// A control with no Korean text falls back to the English one. A new view stays hidden until
// ShowWindow is called, and it reports 0 as the focused control until something takes the focus.
TEST(MemoryViewRealisation, TakesTextsInItsLanguageAndTheTemplateStyles)
{
    const MemoryView korean(DrivingTemplate(), Language::Korean);
    EXPECT_EQ(korean.Caption(), "\xEC\x9A\xB4\xEC\xA0\x84");
    EXPECT_EQ(korean.GetText(kApply), "Apply");  // no Korean text: the English one
    EXPECT_FALSE(korean.IsWindowVisible());

    const MemoryView english(DrivingTemplate());
    EXPECT_EQ(english.Caption(), "Driving");
    EXPECT_EQ(english.LimitText(kLimited), 8);
    EXPECT_TRUE(english.IsReadOnly(kFixed));
    EXPECT_FALSE(english.IsReadOnly(kLimited));
    EXPECT_EQ(english.SpinBuddy(kSpin), kBuddy);
    EXPECT_EQ(english.ComboItems(kEditCombo), (Strings{"x", "y"}));
    EXPECT_EQ(english.GetText(kEditCombo), "");
    EXPECT_EQ(english.KindOf(kTabs), ControlKind::Tab);
    EXPECT_EQ(english.FocusedControl(), 0);
}

// The hook checks the focus at the moment Clicked arrives, which proves that SetFocus comes first.
TEST_F(MemoryViewDriving, ButtonTakesTheFocusThenRaisesClicked)
{
    recorder.onNotify = [&](const NotifyInfo& info) {
        if (info.code == Notification::Clicked) {
            EXPECT_EQ(view.FocusedControl(), kApply);
        }
    };
    EXPECT_TRUE(view.Click(kApply));
    EXPECT_EQ(recorder.all, (Strings{"SetFocus 200", "Clicked 200"}));
    EXPECT_TRUE(recorder.calls.empty());
}

// Buttons 1 and 2 end in OnOK and OnCancel and raise no Clicked notification, so events stays
// empty even though focus lines appear in all.
TEST_F(MemoryViewDriving, OkAndCancelButtonsEndInOnOkAndOnCancel)
{
    EXPECT_TRUE(view.Click(1));
    EXPECT_TRUE(view.Click(2));
    EXPECT_EQ(recorder.calls, (Strings{"OK", "Cancel"}));
    EXPECT_TRUE(recorder.events.empty());
}

// The values seen inside the notification are 1 and then 0, so the check state has already flipped
// when Clicked is raised.
TEST_F(MemoryViewDriving, CheckBoxTogglesBeforeItsClick)
{
    std::vector<int> seen;
    recorder.onNotify = [&](const NotifyInfo& info) {
        if (info.code == Notification::Clicked) seen.push_back(view.GetCheck(kCheck));
    };
    EXPECT_TRUE(view.Click(kCheck));
    EXPECT_TRUE(view.Click(kCheck));
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(recorder.events, (Strings{"Clicked 201", "Clicked 201"}));
}

// Each case resets every radio with SetCheck and then clears events, so only the click itself is
// compared. In the first case, clicking kModeB while kModeA, kModeC and kFree1 are checked leaves
// kModeB and kFree1 checked. In the second case, clicking a radio that is already checked keeps it
// checked and still raises Clicked.
TEST_F(MemoryViewDriving, RadioChecksItselfAndClearsOnlyItsGroup)
{
    struct Case {
        int clicked;
        std::vector<int> checkedBefore;
        std::vector<int> checkedAfter;
    };
    const std::vector<Case> cases = {
        {kModeB, {kModeA, kModeC, kFree1}, {kModeB, kFree1}},
        {kModeA, {kModeA}, {kModeA}},
        {kFree2, {kFree1, kModeC}, {kFree2, kModeC}},
        {kFree1, {}, {kFree1}},
    };
    const std::vector<int> radios = {kFree1, kFree2, kModeA, kModeB, kModeC};
    for (const Case& c : cases) {
        for (int id : radios) view.SetCheck(id, 0);
        for (int id : c.checkedBefore) view.SetCheck(id, 1);
        recorder.events.clear();
        EXPECT_TRUE(view.Click(c.clicked));
        for (int id : radios) {
            const bool expected = std::find(c.checkedAfter.begin(), c.checkedAfter.end(), id) != c.checkedAfter.end();
            EXPECT_EQ(view.GetCheck(id), expected ? 1 : 0) << "clicked " << c.clicked << ", radio " << id;
        }
        EXPECT_EQ(recorder.events, (Strings{"Clicked " + std::to_string(c.clicked)}));
    }
}

// Each case builds a fresh view so that one way of hiding does not carry over into the next case.
// Every driver must return false, leave the state unchanged and raise nothing at all, not even a
// focus change. TabCurSel stays 0 because the first TabInsert on an empty tab control selects it.
TEST_F(MemoryViewDriving, NobodyActsOnWhatCannotBeReached)
{
    struct Case {
        const char* what;
        std::function<void(MemoryView&)> hide;
    };
    const std::vector<Case> cases = {
        {"disabled controls",
         [](MemoryView& v) {
             for (int id : {kCheck, kLimited, kList, kTabs, kDropList}) v.Enable(id, false);
         }},
        {"hidden controls",
         [](MemoryView& v) {
             for (int id : {kCheck, kLimited, kList, kTabs, kDropList}) v.Show(id, false);
         }},
        {"hidden window", [](MemoryView& v) { v.ShowWindow(false); }},
    };
    for (const Case& c : cases) {
        MemoryView fresh(DrivingTemplate());
        Recorder seen;
        fresh.SetListener(&seen);
        fresh.ShowWindow(true);
        fresh.ListInsertItem(kList, 0, "row");
        fresh.TabInsert(kTabs, 0, "one");
        fresh.TabInsert(kTabs, 1, "two");
        c.hide(fresh);
        EXPECT_FALSE(fresh.Click(kCheck)) << c.what;
        EXPECT_FALSE(fresh.Type(kLimited, "abc")) << c.what;
        EXPECT_FALSE(fresh.SelectListRow(kList, 0)) << c.what;
        EXPECT_FALSE(fresh.ClickTab(kTabs, 1)) << c.what;
        EXPECT_FALSE(fresh.SelectCombo(kDropList, 1)) << c.what;
        EXPECT_EQ(fresh.GetCheck(kCheck), 0) << c.what;
        EXPECT_EQ(fresh.GetText(kLimited), "") << c.what;
        EXPECT_EQ(fresh.ListSelected(kList), -1) << c.what;
        EXPECT_EQ(fresh.TabCurSel(kTabs), 0) << c.what;
        EXPECT_EQ(fresh.ComboCurSel(kDropList), -1) << c.what;
        EXPECT_TRUE(seen.all.empty()) << c.what;
    }
}

// Type replaces the whole text and filters it by the style. Ten letters are cut to 8, the four
// high bytes pass unchanged, "12a3-4 " keeps only the digits "1234", lowercase ASCII letters
// become capitals while the byte 0xE9 stays as it is, and an address field of 300 is clamped to
// 255 while the empty field stays blank.
TEST_F(MemoryViewDriving, TypingFollowsTheStyleOfTheField)
{
    struct Case {
        int id;
        std::string typed;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {kLimited, "abcdefghij", "abcdefgh"},   {kLimited, "\xC7\xD1\x80\xFF", "\xC7\xD1\x80\xFF"},
        {kDigits, "12a3-4 ", "1234"},           {kCapitals, "ab1c\xE9", "AB1C\xE9"},
        {kEditCombo, "free text", "free text"}, {kAddress, "10.1..300", "10.1..255"},
    };
    for (const Case& c : cases) {
        recorder.events.clear();
        EXPECT_TRUE(view.Type(c.id, c.typed)) << c.id;
        EXPECT_EQ(view.GetText(c.id), c.shown) << c.id;
        EXPECT_EQ(view.FocusedControl(), c.id);
        EXPECT_EQ(recorder.events, (Strings{"EditChange " + std::to_string(c.id)})) << c.id;
    }
    // The third field of "10.1..255" was left blank, so it holds no value.
    EXPECT_FALSE(view.IpFields(kAddress)[2].has_value());

    view.SetLimitText(kLimited, 3);
    EXPECT_TRUE(view.Type(kLimited, "12345"));
    EXPECT_EQ(view.GetText(kLimited), "123");
    // A limit of 0 removes the limit, so all 300 characters are kept.
    view.SetLimitText(kLimited, 0);
    EXPECT_TRUE(view.Type(kLimited, std::string(300, 'z')));
    EXPECT_EQ(view.GetText(kLimited), std::string(300, 'z'));
}

// Both refusals return false and raise nothing, not even a focus change. Clearing the read-only
// style makes the field accept typing again.
TEST_F(MemoryViewDriving, ReadOnlyFieldsAndDropDownListsTakeNoTyping)
{
    EXPECT_FALSE(view.Type(kFixed, "changed"));
    EXPECT_FALSE(view.Type(kDropList, "b"));
    EXPECT_EQ(view.GetText(kFixed), "fixed");
    EXPECT_EQ(view.GetText(kDropList), "");
    EXPECT_TRUE(recorder.all.empty());
    view.SetReadOnly(kFixed, false);
    EXPECT_TRUE(view.Type(kFixed, "changed"));
    EXPECT_EQ(view.GetText(kFixed), "changed");
}

// Focusing the control that already has the focus succeeds and raises nothing. A static label
// refuses the focus, so the focus stays on kCheck.
TEST_F(MemoryViewDriving, FocusMovesWithKillAndSetFocus)
{
    EXPECT_TRUE(view.Focus(kLimited));
    EXPECT_TRUE(view.Focus(kLimited));
    EXPECT_TRUE(view.Focus(kCheck));
    EXPECT_FALSE(view.Focus(kLabel));
    EXPECT_EQ(view.FocusedControl(), kCheck);
    EXPECT_EQ(recorder.all, (Strings{"SetFocus 202", "KillFocus 202", "SetFocus 201"}));
}

// Selecting the row that is already selected returns true and raises nothing. A click changes the
// selection first and then raises ListClick. A click on row -1 clears the selection and raises
// only ListClick. A double click on row 0 raises ItemChanged, then ListClick, then
// ListDoubleClick. A row outside 0..2 is refused.
TEST_F(MemoryViewDriving, ListRowsAreSelectedAndClicked)
{
    for (const char* text : {"r0", "r1", "r2"}) view.ListInsertItem(kList, view.ListCount(kList), text);
    recorder.onNotify = [&](const NotifyInfo& info) {
        if (info.code == Notification::ListItemChanged) {
            EXPECT_EQ(view.ListSelected(kList), info.item);
        }
    };
    EXPECT_TRUE(view.SelectListRow(kList, 1));
    EXPECT_TRUE(view.SelectListRow(kList, 1));  // already selected: nothing changes
    EXPECT_TRUE(view.ClickListRow(kList, 2));
    EXPECT_TRUE(view.ClickListRow(kList, 2));
    EXPECT_TRUE(view.ClickListRow(kList, -1));
    EXPECT_EQ(view.ListSelected(kList), -1);
    EXPECT_TRUE(view.DoubleClickListRow(kList, 0));
    EXPECT_TRUE(view.RightClickList(kList, 1, 300, 400));
    EXPECT_EQ(view.ListSelected(kList), 0);  // a right click selects nothing
    EXPECT_FALSE(view.SelectListRow(kList, 3));
    EXPECT_FALSE(view.ClickListRow(kList, -2));
    EXPECT_EQ(recorder.events,
              (Strings{"ListItemChanged 230 1", "ListItemChanged 230 2", "ListClick 230 2", "ListClick 230 2", "ListClick 230 -1",
                       "ListItemChanged 230 0", "ListClick 230 0", "ListDoubleClick 230 0", "ListRightClick 230 1 @300,400"}));
}

// The hook stores the selection at every notification, and the result {2, 2, 2} shows that the
// selection moves before TabSelChange and before each TabClick. Tab 3 does not exist, so that
// click returns false.
TEST_F(MemoryViewDriving, MouseClickOnATabChangesTheSelectionThenClicks)
{
    for (const char* caption : {"zero", "one", "two"}) view.TabInsert(kTabs, view.TabCount(kTabs), caption);
    std::vector<int> selectionSeen;
    recorder.onNotify = [&](const NotifyInfo&) { selectionSeen.push_back(view.TabCurSel(kTabs)); };
    EXPECT_TRUE(view.ClickTab(kTabs, 2));
    EXPECT_TRUE(view.ClickTab(kTabs, 2));  // the selected tab: only the click
    EXPECT_FALSE(view.ClickTab(kTabs, 3));
    EXPECT_EQ(recorder.events, (Strings{"TabSelChange 250 2", "TabClick 250 2", "TabClick 250 2"}));
    EXPECT_EQ(selectionSeen, (std::vector<int>{2, 2, 2}));
}

// A keyboard choice raises no TabClick, and choosing the tab that is already selected raises
// nothing.
TEST_F(MemoryViewDriving, KeyboardChoiceOfATabOnlyChangesTheSelection)
{
    for (const char* caption : {"zero", "one"}) view.TabInsert(kTabs, view.TabCount(kTabs), caption);
    EXPECT_TRUE(view.KeyboardSelectTab(kTabs, 1));
    EXPECT_TRUE(view.KeyboardSelectTab(kTabs, 1));
    EXPECT_EQ(view.TabCurSel(kTabs), 1);
    EXPECT_EQ(recorder.events, (Strings{"TabSelChange 250 1"}));
}

// Index 3 is past the three items of kDropList, so it is refused. The shown text follows the
// selected item.
TEST_F(MemoryViewDriving, ChoosingAComboItemSelectsItThenNotifies)
{
    recorder.onNotify = [&](const NotifyInfo& info) {
        if (info.code == Notification::ComboSelChange) {
            EXPECT_EQ(view.ComboCurSel(info.id), info.item);
        }
    };
    EXPECT_TRUE(view.SelectCombo(kDropList, 1));
    EXPECT_TRUE(view.SelectCombo(kEditCombo, 0));
    EXPECT_FALSE(view.SelectCombo(kDropList, 3));
    EXPECT_EQ(view.GetText(kDropList), "b");
    EXPECT_EQ(view.GetText(kEditCombo), "x");
    EXPECT_EQ(recorder.events, (Strings{"ComboSelChange 220 1", "ComboSelChange 221 0"}));
}

// The notification carries the item's handle, and a handle the tree never issued is refused.
TEST_F(MemoryViewDriving, SelectingATreeItemNotifiesItsHandle)
{
    const TreeItem root = view.TreeInsert(kTree, TreeItem{}, "root");
    const TreeItem leaf = view.TreeInsert(kTree, root, "leaf");
    EXPECT_TRUE(view.SelectTreeItem(kTree, leaf));
    EXPECT_TRUE(view.SelectTreeItem(kTree, leaf));
    EXPECT_FALSE(view.SelectTreeItem(kTree, TreeItem{leaf.handle + 100}));
    EXPECT_EQ(view.TreeSelected(kTree), leaf);
    EXPECT_EQ(recorder.events, (Strings{"TreeSelChange 240 " + std::to_string(leaf.handle)}));
}

// The range is 1..5. Moving +1 from 4 gives 5, which the buddy shows. The second +1 at the top
// returns true but raises nothing. Moving -10 clamps to 1. SpinDelta carries the new position, not
// the step.
TEST_F(MemoryViewDriving, SpinArrowsMoveWithinTheRangeAndWriteTheBuddy)
{
    view.SpinSetRange(kSpin, 1, 5);
    view.SpinSetPos(kSpin, 4);
    EXPECT_TRUE(view.MoveSpin(kSpin, 1));
    EXPECT_EQ(view.GetText(kBuddy), "5");
    EXPECT_TRUE(view.MoveSpin(kSpin, 1));  // at the top: nothing moves
    EXPECT_TRUE(view.MoveSpin(kSpin, -10));
    EXPECT_EQ(view.SpinPos(kSpin), 1);
    EXPECT_EQ(view.GetText(kBuddy), "1");
    EXPECT_EQ(recorder.events, (Strings{"SpinDelta 261 5", "SpinDelta 261 1"}));
}

// With kLimited focused, both keys reach the filter with id 202 before OnOK and OnCancel. Once
// keys are consumed, the key count rises to 4 while the calls stay at 3.
TEST_F(MemoryViewDriving, EnterAndEscapeGoFirstToTheKeyFilter)
{
    view.Focus(kLimited);
    EXPECT_TRUE(view.PressEnter());
    EXPECT_TRUE(view.PressEscape());
    EXPECT_TRUE(view.PressClose());  // the close box passes no key filter
    EXPECT_EQ(recorder.keys, (Strings{"Enter 202", "Escape 202"}));
    EXPECT_EQ(recorder.calls, (Strings{"OK", "Cancel", "Cancel"}));

    recorder.consumeKeys = true;
    EXPECT_FALSE(view.PressEnter());
    EXPECT_FALSE(view.PressEscape());
    EXPECT_EQ(recorder.keys.size(), 4u);
    EXPECT_EQ(recorder.calls.size(), 3u);
}

// Type gives kNotes the focus, so Enter reaches the filter with 206. Enter then appends "\r\n" and
// raises EditChange instead of calling OnOK. The read-only console keeps its text and does not
// call OnOK either.
TEST_F(MemoryViewDriving, EnterStaysInAMultiLineEditThatWantsIt)
{
    view.Type(kNotes, "line");
    recorder.events.clear();
    EXPECT_FALSE(view.PressEnter());
    EXPECT_EQ(view.GetText(kNotes), "line\r\n");
    EXPECT_EQ(recorder.events, (Strings{"EditChange 206"}));

    view.Focus(kConsole);
    EXPECT_FALSE(view.PressEnter());
    EXPECT_EQ(view.GetText(kConsole), "log");
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(recorder.keys, (Strings{"Enter 206", "Enter 207"}));
}

// A hidden window does not even pass the keys to the filter.
TEST_F(MemoryViewDriving, KeysDoNotReachAHiddenWindow)
{
    view.ShowWindow(false);
    EXPECT_FALSE(view.PressEnter());
    EXPECT_FALSE(view.PressEscape());
    EXPECT_FALSE(view.PressClose());
    EXPECT_TRUE(recorder.keys.empty());
    EXPECT_TRUE(recorder.calls.empty());
}

// An unknown id, or a driver used on the wrong kind of control, throws before any notification is
// raised.
TEST_F(MemoryViewDriving, DrivingAControlThatIsNotThereIsAProgrammingError)
{
    EXPECT_THROW(view.Click(999), std::logic_error);
    EXPECT_THROW(view.Type(999, "x"), std::logic_error);
    EXPECT_THROW(view.Click(kLimited), std::logic_error);
    EXPECT_THROW(view.Type(kApply, "x"), std::logic_error);
    EXPECT_THROW(view.ClickTab(kList, 0), std::logic_error);
    EXPECT_THROW(view.SelectListRow(kTabs, 0), std::logic_error);
    EXPECT_TRUE(recorder.all.empty());
}

}  // namespace
}  // namespace quarn::ui

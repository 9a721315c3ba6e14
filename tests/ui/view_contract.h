/*
 * Defines the parameterised ViewContract suite that every View realisation is run against. A
 * ViewFactory pairs a printable name with a function that builds a View from a template, and
 * ContractTemplate supplies the controls every test addresses through the id enum. SetUp sets the
 * masked-edit separators to their defaults, builds and shows the view and attaches a
 * RecordingListener; TearDown detaches the listener and clears the separator override. The tests
 * call only the View interface. A rule runs through them: changes made by the program raise no
 * notifications, except the EditChange that SetText raises on a plain edit. An unknown id or a
 * call on the wrong kind of control throws std::logic_error.
 */
#pragma once
// The contract of a View: what every realisation of a dialog template must do when the
// behaviour calls it, so that the in-memory view of the tests and the widgets of the
// program cannot drift apart. A test file instantiates the suite for its view:
//
//   INSTANTIATE_TEST_SUITE_P(Memory, ViewContract,
//       ::testing::Values(ViewFactory{"Memory", [](const DialogTemplate& t) { ... }}),
//       ViewFactoryName);
//
// The view is made from the contract's own template (below), then shown. The suite's tests
// are defined here: include this header in one source file per test program only.

#include "support/control_rows.h"
#include "ui/template.h"
#include "ui/view.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quarn::ui::contract {

// name identifies the realisation in test names and printouts; make must return a View built from
// the given template.
struct ViewFactory {
    std::string name;
    std::function<std::unique_ptr<View>(const DialogTemplate&)> make;
};

// Lets gtest print a parameter as its name instead of as raw bytes.
inline void PrintTo(const ViewFactory& factory, std::ostream* out) { *out << factory.name; }
// Used as the instantiation's name generator, so the name must contain only characters gtest
// accepts in a test name.
inline std::string ViewFactoryName(const ::testing::TestParamInfo<ViewFactory>& info) { return info.param.name; }

// Control ids of the contract template.
enum : int {
    kLabel = 100,
    kEdit = 101,  // limited to 8 characters
    kMultiLineEdit = 102,
    kDisabledEdit = 103,
    kHiddenButton = 104,
    kCheck = 105,
    kRadioA = 110,
    kRadioB = 111,
    kRadioC = 112,  // one group
    kRadioX = 113,
    kRadioY = 114,      // the next group
    kDropList = 120,    // drop-down list "One", "Two", "Three"
    kEditCombo = 121,   // editable, empty
    kSortedList = 122,  // sorted drop-down list from "pear", "Apple", "banana"
    kList = 130,
    kTree = 140,
    kTabs = 150,
    kBuddyEdit = 160,
    kBuddySpin = 161,  // auto buddy (160), writes its position into it
    kPlainSpin = 162,  // no buddy
    kAddress = 170,
    kAnimation = 180,
    kMasked = 190,  // masked edit, no mask until a test defines one
    // Checked by KnowsTheControlsOfItsTemplate to prove the view keeps the template it was made
    // from.
    kContractTemplateId = 9900,
};

// Gives every contract control the same rectangle and passes the Korean text last, where
// ControlRow expects it.
inline ControlTemplate ContractControl(int id, ControlKind kind, const char* en, const char* ko, std::uint32_t style = kNone,
                                       int maxLength = 0)
{
    return quarn::testing::ControlRow(id, kind, en, style, maxLength, Rect{7, 7, 50, 14}, ko);
}

// Builds one control of each kind the View interface covers, with the styles the tests depend on:
// the length limit of 8 on kEdit, the disabled and hidden starting states, two radio groups, and
// sorted and unsorted combos.
inline DialogTemplate ContractTemplate()
{
    using K = ControlKind;
    DialogTemplate t;
    t.id = kContractTemplateId;
    t.width = 300;
    t.height = 200;
    t.fontName = "Arial";
    t.fontPointSize = 9;
    t.caption = Bilingual{"View contract", "\xEB\xB7\xB0"};
    t.style = kSystemMenu | kModalFrame;
    // kDropList carries kGroupStart, so the X and Y radio group ends before it. The two controls
    // with id -1 have no id to address them by.
    t.controls = {
        ContractControl(kLabel, K::Static, "Label text", "\xEB\xA0\x88"),
        ContractControl(kEdit, K::Edit, "start", "start", kBorder, 8),
        ContractControl(kMultiLineEdit, K::Edit, "", "", kMultiLine | kWantReturn | kVScroll),
        ContractControl(kDisabledEdit, K::Edit, "off", "off", kDisabled),
        ContractControl(kHiddenButton, K::Button, "Hidden", "Hidden", kHidden),
        ContractControl(kCheck, K::Check, "Check me", "Check me"),
        ContractControl(-1, K::GroupBox, "Group", "Group"),
        ContractControl(kRadioA, K::Radio, "A", "A", kGroupStart),
        ContractControl(kRadioB, K::Radio, "B", "B"),
        ContractControl(kRadioC, K::Radio, "C", "C"),
        ContractControl(kRadioX, K::Radio, "X", "X", kGroupStart),
        ContractControl(kRadioY, K::Radio, "Y", "Y"),
        ContractControl(kDropList, K::Combo, "One\nTwo\nThree", "One\nTwo\nThree", kDropDownList | kGroupStart),
        ContractControl(kEditCombo, K::Combo, "", ""),
        ContractControl(kSortedList, K::Combo, "pear\nApple\nbanana", "pear\nApple\nbanana", kDropDownList | kSorted),
        ContractControl(kList, K::ListView, "", "", kSingleSelection | kShowSelectionAlways),
        ContractControl(kTree, K::TreeView, "", "", kTreeLines),
        ContractControl(kTabs, K::Tab, "", ""),
        ContractControl(kBuddyEdit, K::Edit, "", "", kNumber),
        ContractControl(kBuddySpin, K::Spin, "", "", kAutoBuddy | kSetBuddyInt),
        ContractControl(kPlainSpin, K::Spin, "", ""),
        ContractControl(kAddress, K::IpAddress, "", ""),
        ContractControl(kAnimation, K::Animation, "", "", kTransparent),
        ContractControl(kMasked, K::MaskedEdit, "", ""),
        ContractControl(-1, K::Static, "unnamed", "unnamed"),
        ContractControl(1, K::Button, "OK", "OK", kDefaultButton),
        ContractControl(2, K::Button, "Cancel", "Cancel"),
    };
    return t;
}

// Records every notification and key the view raises.
class RecordingListener : public ViewListener {
public:
    // Stores each notification whole, so tests can inspect its id and code.
    void OnNotify(const NotifyInfo& info) override { notes.push_back(info); }
    bool OnPreTranslateKey(Key key, int focused) override
    {
        keys.emplace_back(key, focused);
        // Never consumes a key.
        return false;
    }
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }

    std::vector<NotifyInfo> notes;
    std::vector<std::pair<Key, int>> keys;
    int oks = 0, cancels = 0;
};

class ViewContract : public ::testing::TestWithParam<ViewFactory> {
protected:
    // The separators are set before the view is built, so a realisation that reads them at
    // creation sees the defaults. ASSERT_NE stops the test if the factory returns null.
    void SetUp() override
    {
        // Masked edits show the default separators, whatever the machine's locale.
        SetMaskedEditSeparators(LocaleSeparators{});
        view_ = GetParam().make(template_);
        ASSERT_NE(view_, nullptr);
        view_->SetListener(&listener_);
        view_->ShowWindow(true);
    }
    // listener_ is declared after view_, so it is destroyed first. Detaching it here keeps the
    // view from calling it while the members are destroyed.
    void TearDown() override
    {
        if (view_) view_->SetListener(nullptr);
        SetMaskedEditSeparators(std::nullopt);
    }

    View& view() { return *view_; }

    // Kept so tests can compare the view's controls with the template it was made from.
    const DialogTemplate template_ = ContractTemplate();
    std::unique_ptr<View> view_;
    RecordingListener listener_;
};

// Returns the 128 bytes from 0x80 to 0xFF, to check that no text path drops or converts bytes
// above ASCII.
inline std::string AllHighBytes()
{
    std::string bytes;
    for (int c = 0x80; c <= 0xFF; ++c) bytes += static_cast<char>(c);
    return bytes;
}

// The control count must match the template including the unnamed controls, but -1 and the unknown
// id 4242 must not be found.
TEST_P(ViewContract, KnowsTheControlsOfItsTemplate)
{
    EXPECT_EQ(view().Template().id, kContractTemplateId);
    EXPECT_EQ(view().Template().controls.size(), template_.controls.size());
    for (const ControlTemplate& control : template_.controls) {
        if (control.id != -1) {
            EXPECT_TRUE(view().HasControl(control.id)) << control.id;
        }
    }
    EXPECT_FALSE(view().HasControl(-1));
    EXPECT_FALSE(view().HasControl(4242));
}

// GetText on a check box returns its caption. A drop-down list starts with no selection and empty
// text. The sorted combo reorders its template items into Apple, banana, pear. The empty address
// has 0 non-blank fields.
TEST_P(ViewContract, StartsAsTheTemplateSays)
{
    EXPECT_EQ(view().Caption(), "View contract");
    EXPECT_EQ(view().GetText(kLabel), "Label text");
    EXPECT_EQ(view().GetText(kEdit), "start");
    EXPECT_EQ(view().GetText(kCheck), "Check me");
    EXPECT_FALSE(view().IsEnabled(kDisabledEdit));
    EXPECT_TRUE(view().IsEnabled(kEdit));
    EXPECT_FALSE(view().IsVisible(kHiddenButton));
    EXPECT_TRUE(view().IsVisible(kCheck));
    for (int id : {kCheck, kRadioA, kRadioB, kRadioC, kRadioX, kRadioY}) EXPECT_EQ(view().GetCheck(id), 0) << id;

    ASSERT_EQ(view().ComboCount(kDropList), 3);
    EXPECT_EQ(view().ComboItem(kDropList, 0), "One");
    EXPECT_EQ(view().ComboItem(kDropList, 2), "Three");
    EXPECT_EQ(view().ComboCurSel(kDropList), -1);
    EXPECT_EQ(view().GetText(kDropList), "");
    EXPECT_EQ(view().ComboCount(kEditCombo), 0);
    ASSERT_EQ(view().ComboCount(kSortedList), 3);
    EXPECT_EQ(view().ComboItem(kSortedList, 0), "Apple");
    EXPECT_EQ(view().ComboItem(kSortedList, 1), "banana");
    EXPECT_EQ(view().ComboItem(kSortedList, 2), "pear");

    EXPECT_EQ(view().ListColumnCount(kList), 0);
    EXPECT_EQ(view().ListCount(kList), 0);
    EXPECT_EQ(view().ListSelected(kList), -1);
    EXPECT_TRUE(view().TreeChildren(kTree, TreeItem{}).empty());
    EXPECT_EQ(view().TabCount(kTabs), 0);
    EXPECT_EQ(view().TabCurSel(kTabs), -1);
    std::array<std::uint8_t, 4> octets{9, 9, 9, 9};
    EXPECT_EQ(view().IpGetAddress(kAddress, octets), 0);
    EXPECT_FALSE(view().AnimationPlaying(kAnimation));
}

// Each text must come back byte for byte from every kind of control listed, including button 1.
// The CRLF pair in multi-line texts is kept as written.
TEST_P(ViewContract, TextsKeepEveryByte)
{
    const std::vector<std::string> texts = {
        "", "plain", "  leading and trailing  ", AllHighBytes(), "Mixed \xB0\xA1 and \xFF", "a|b||c;=",
    };
    for (int id : std::vector<int>{kLabel, kEdit, kMultiLineEdit, kCheck, kRadioA, 1, kEditCombo}) {
        for (const std::string& text : texts) {
            view().SetText(id, text);
            EXPECT_EQ(view().GetText(id), text) << "control " << id << ", text of " << text.size() << " bytes";
        }
    }
    for (int id : {kLabel, kMultiLineEdit}) {
        view().SetText(id, "first line\r\nsecond line\r\n");
        EXPECT_EQ(view().GetText(id), "first line\r\nsecond line\r\n") << id;
    }
    view().SetCaption("Velmo-Quarn software : \xC7\xD1 - 127.0.0.1");
    EXPECT_EQ(view().Caption(), "Velmo-Quarn software : \xC7\xD1 - 127.0.0.1");
}

// The limit of 3 applies only to typing, so the program can still store all 11 characters.
TEST_P(ViewContract, TheLimitStopsTypingButNotTheProgram)
{
    view().SetLimitText(kEdit, 3);
    view().SetText(kEdit, "abcdefghijk");
    EXPECT_EQ(view().GetText(kEdit), "abcdefghijk");
}

// Each control is switched both ways, including the two that start disabled or hidden.
TEST_P(ViewContract, EnablesAndShowsControlsAndTheWindow)
{
    for (int id : {kEdit, kCheck, kList, kDisabledEdit, kHiddenButton}) {
        view().Enable(id, false);
        EXPECT_FALSE(view().IsEnabled(id)) << id;
        view().Enable(id, true);
        EXPECT_TRUE(view().IsEnabled(id)) << id;
        view().Show(id, false);
        EXPECT_FALSE(view().IsVisible(id)) << id;
        view().Show(id, true);
        EXPECT_TRUE(view().IsVisible(id)) << id;
    }
    EXPECT_TRUE(view().IsWindowVisible());
    view().ShowWindow(false);
    EXPECT_FALSE(view().IsWindowVisible());
}

TEST_P(ViewContract, FocusGoesWhereTheProgramPutsIt)
{
    view().SetFocus(kEdit);
    EXPECT_EQ(view().FocusedControl(), kEdit);
    view().SetFocus(kList);
    EXPECT_EQ(view().FocusedControl(), kList);
}

// A check box reads back exactly the state the program set.
TEST_P(ViewContract, ChecksAndRadiosChangeOnlyTheButtonSet)
{
    view().SetCheck(kCheck, 1);
    EXPECT_EQ(view().GetCheck(kCheck), 1);
    view().SetCheck(kCheck, 0);
    EXPECT_EQ(view().GetCheck(kCheck), 0);

    // Setting a radio button by program leaves the others of its group alone, and every
    // button of a group can be unchecked.
    view().SetCheck(kRadioA, 1);
    view().SetCheck(kRadioB, 1);
    EXPECT_EQ(view().GetCheck(kRadioA), 1);
    EXPECT_EQ(view().GetCheck(kRadioB), 1);
    view().SetCheck(kRadioA, 0);
    view().SetCheck(kRadioB, 0);
    EXPECT_EQ(view().GetCheck(kRadioA), 0);
    EXPECT_EQ(view().GetCheck(kRadioB), 0);
    EXPECT_EQ(view().GetCheck(kRadioC), 0);
}

// SetText on a drop-down list selects the item with that text ("Three" gives index 2), and a text
// that matches no item clears both the selection and the text. ComboSetCurSel(7) past the end also
// clears the earlier selection, and ComboItem returns "" for that index. After ComboClear,
// ComboAdd returns the appended item's index: 0, then 1.
TEST_P(ViewContract, DropDownListTextIsTheSelectedItem)
{
    view().ComboSetCurSel(kDropList, 1);
    EXPECT_EQ(view().ComboCurSel(kDropList), 1);
    EXPECT_EQ(view().GetText(kDropList), "Two");
    view().SetText(kDropList, "Three");
    EXPECT_EQ(view().ComboCurSel(kDropList), 2);
    view().SetText(kDropList, "Four");
    EXPECT_EQ(view().ComboCurSel(kDropList), -1);
    EXPECT_EQ(view().GetText(kDropList), "");
    view().ComboSetCurSel(kDropList, 0);
    view().ComboSetCurSel(kDropList, 7);
    EXPECT_EQ(view().ComboCurSel(kDropList), -1);
    EXPECT_EQ(view().ComboItem(kDropList, 7), "");

    view().ComboClear(kDropList);
    EXPECT_EQ(view().ComboCount(kDropList), 0);
    EXPECT_EQ(view().ComboCurSel(kDropList), -1);
    EXPECT_EQ(view().ComboAdd(kDropList, "\xC7\xD1\xB1\xDB"), 0);
    EXPECT_EQ(view().ComboAdd(kDropList, "second"), 1);
    EXPECT_EQ(view().ComboItem(kDropList, 0), "\xC7\xD1\xB1\xDB");
}

// The order ignores case: "aardvark" goes before "Apple". The selection follows "banana" from
// index 1 to 2 as "aardvark" is inserted before it, and ComboAdd returns each new item's sorted
// index.
TEST_P(ViewContract, SortedComboInsertsInOrderAndKeepsTheSelectedItem)
{
    view().ComboSetCurSel(kSortedList, 1);  // "banana"
    EXPECT_EQ(view().ComboAdd(kSortedList, "cherry"), 2);
    EXPECT_EQ(view().ComboAdd(kSortedList, "aardvark"), 0);
    const std::vector<std::string> expected = {"aardvark", "Apple", "banana", "cherry", "pear"};
    ASSERT_EQ(view().ComboCount(kSortedList), static_cast<int>(expected.size()));
    for (int i = 0; i < view().ComboCount(kSortedList); ++i) EXPECT_EQ(view().ComboItem(kSortedList, i), expected[i]);
    EXPECT_EQ(view().ComboCurSel(kSortedList), 2);
    EXPECT_EQ(view().GetText(kSortedList), "banana");
}

// Selecting an item copies its text into the edit field. SetText can hold a text that matches no
// item, and selection -1 clears the field.
TEST_P(ViewContract, EditableComboTextIsItsEditField)
{
    view().ComboAdd(kEditCombo, "first");
    view().ComboAdd(kEditCombo, "second");
    view().ComboSetCurSel(kEditCombo, 1);
    EXPECT_EQ(view().GetText(kEditCombo), "second");
    view().SetText(kEditCombo, "typed");
    EXPECT_EQ(view().GetText(kEditCombo), "typed");
    view().ComboSetCurSel(kEditCombo, -1);
    EXPECT_EQ(view().ComboCurSel(kEditCombo), -1);
    EXPECT_EQ(view().GetText(kEditCombo), "");
}

// Titles keep their spaces, a width of 0 is stored as 0, and full-row select changes neither
// titles nor widths.
TEST_P(ViewContract, ListColumnsKeepTitlesAndWidths)
{
    view().ListInsertColumn(kList, 0, "  Friendly Name", 90, Align::Left);
    view().ListInsertColumn(kList, 1, "Hidden", 0, Align::Left);
    view().ListInsertColumn(kList, 2, " IP Address ", 100, Align::Right);
    view().ListSetFullRowSelect(kList, true, true);
    ASSERT_EQ(view().ListColumnCount(kList), 3);
    EXPECT_EQ(view().ListColumnTitle(kList, 0), "  Friendly Name");
    EXPECT_EQ(view().ListColumnTitle(kList, 2), " IP Address ");
    EXPECT_EQ(view().ListColumnWidth(kList, 0), 90);
    EXPECT_EQ(view().ListColumnWidth(kList, 1), 0);
    EXPECT_EQ(view().ListColumnWidth(kList, 2), 100);
}

// Inserting at 0 pushes the existing rows down, and an index past the end appends the row and
// returns its real index, 2. A cell that was never set, or a row that does not exist, reads as "".
TEST_P(ViewContract, ListRowsInsertAtTheirIndex)
{
    for (int column = 0; column < 3; ++column) view().ListInsertColumn(kList, column, "c", 50, Align::Left);
    EXPECT_EQ(view().ListInsertItem(kList, 0, "older"), 0);
    EXPECT_EQ(view().ListInsertItem(kList, 0, "newer"), 0);  // on top
    EXPECT_EQ(view().ListInsertItem(kList, 99, "last"), 2);  // past the end: appended
    ASSERT_EQ(view().ListCount(kList), 3);
    EXPECT_EQ(view().ListItemText(kList, 0, 0), "newer");
    EXPECT_EQ(view().ListItemText(kList, 1, 0), "older");
    EXPECT_EQ(view().ListItemText(kList, 2, 0), "last");

    view().ListSetItemText(kList, 1, 2, "127.0.0.9");
    view().ListSetItemText(kList, 1, 1, "\xC7\xD1 \x80");
    EXPECT_EQ(view().ListItemText(kList, 1, 2), "127.0.0.9");
    EXPECT_EQ(view().ListItemText(kList, 1, 1), "\xC7\xD1 \x80");
    EXPECT_EQ(view().ListItemText(kList, 0, 2), "");
    EXPECT_EQ(view().ListItemText(kList, 7, 0), "");
}

// An image of -1 means the row has none. A row that does not exist also reads -1.
TEST_P(ViewContract, ListImagesBelongToRows)
{
    view().ListInsertColumn(kList, 0, "c", 50, Align::Left);
    view().ListSetImages(kList, {"connected", "idle"});
    view().ListInsertItem(kList, 0, "plain");
    view().ListInsertItem(kList, 1, "with image", 1);
    EXPECT_EQ(view().ListItemImage(kList, 0), -1);
    EXPECT_EQ(view().ListItemImage(kList, 1), 1);
    view().ListSetItemImage(kList, 0, 0);
    EXPECT_EQ(view().ListItemImage(kList, 0), 0);
    EXPECT_EQ(view().ListItemImage(kList, 5), -1);
}

// Inserting a row above the selected one moves the selection from 1 to 2, so it stays on "b".
// ListDeleteAll removes the rows and the selection but keeps the column.
TEST_P(ViewContract, ListSelectionFollowsItsRowAndGoesWithDeleteAll)
{
    view().ListInsertColumn(kList, 0, "c", 50, Align::Left);
    for (const char* text : {"a", "b", "c"}) view().ListInsertItem(kList, view().ListCount(kList), text);
    view().ListSelect(kList, 1);
    EXPECT_EQ(view().ListSelected(kList), 1);
    view().ListInsertItem(kList, 0, "top");
    EXPECT_EQ(view().ListSelected(kList), 2);
    EXPECT_EQ(view().ListItemText(kList, view().ListSelected(kList), 0), "b");
    view().ListSelect(kList, -1);
    EXPECT_EQ(view().ListSelected(kList), -1);

    view().ListSelect(kList, 0);
    EXPECT_TRUE(view().ListDeleteAll(kList));
    EXPECT_EQ(view().ListCount(kList), 0);
    EXPECT_EQ(view().ListSelected(kList), -1);
    EXPECT_EQ(view().ListColumnCount(kList), 1);
}

// TreeItem{} stands for the root. Handles are non-zero and distinct, children are listed in
// insertion order, and the tree accepts new items after TreeDeleteAll.
TEST_P(ViewContract, TreeItemsHaveParentsAndOrder)
{
    const TreeItem first = view().TreeInsert(kTree, TreeItem{}, "Repeater 1");
    const TreeItem second = view().TreeInsert(kTree, TreeItem{}, "Repeater 2");
    const TreeItem child = view().TreeInsert(kTree, first, "\xC7\xD1 station", 1);
    EXPECT_NE(first.handle, 0);
    EXPECT_NE(first, second);
    EXPECT_NE(first, child);
    EXPECT_EQ(view().TreeChildren(kTree, TreeItem{}), (std::vector<TreeItem>{first, second}));
    EXPECT_EQ(view().TreeChildren(kTree, first), (std::vector<TreeItem>{child}));
    EXPECT_TRUE(view().TreeChildren(kTree, second).empty());
    EXPECT_EQ(view().TreeText(kTree, child), "\xC7\xD1 station");
    view().TreeExpand(kTree, first);

    view().TreeDeleteAll(kTree);
    EXPECT_TRUE(view().TreeChildren(kTree, TreeItem{}).empty());
    const TreeItem again = view().TreeInsert(kTree, TreeItem{}, "again");
    EXPECT_EQ(view().TreeChildren(kTree, TreeItem{}), (std::vector<TreeItem>{again}));
}

// The first tab inserted into an empty control becomes selected. Inserting before the selected tab
// moves the selection from 1 to 2, so it stays on "  Bluetooth  ".
TEST_P(ViewContract, TabsKeepCaptionsAndTheirSelection)
{
    view().TabInsert(kTabs, 0, "  Operation Mode  ");
    EXPECT_EQ(view().TabCurSel(kTabs), 0);
    view().TabInsert(kTabs, 1, "  Bluetooth  ");
    ASSERT_EQ(view().TabCount(kTabs), 2);
    EXPECT_EQ(view().TabCaption(kTabs, 0), "  Operation Mode  ");
    EXPECT_EQ(view().TabCaption(kTabs, 1), "  Bluetooth  ");
    view().TabSetCurSel(kTabs, 1);
    EXPECT_EQ(view().TabCurSel(kTabs), 1);
    view().TabInsert(kTabs, 0, "first");
    EXPECT_EQ(view().TabCurSel(kTabs), 2);
    EXPECT_EQ(view().TabCaption(kTabs, view().TabCurSel(kTabs)), "  Bluetooth  ");
}

// With the range 1..30, a position of 99 clamps to 30 and -5 clamps to 1, and kSetBuddyInt writes
// each position into kBuddyEdit.
TEST_P(ViewContract, SpinKeepsItsRangeAndWritesItsBuddy)
{
    view().SpinSetRange(kBuddySpin, 1, 30);
    view().SpinSetPos(kBuddySpin, 30);
    EXPECT_EQ(view().SpinPos(kBuddySpin), 30);
    EXPECT_EQ(view().GetText(kBuddyEdit), "30");
    view().SpinSetPos(kBuddySpin, 99);
    EXPECT_EQ(view().SpinPos(kBuddySpin), 30);
    view().SpinSetPos(kBuddySpin, -5);
    EXPECT_EQ(view().SpinPos(kBuddySpin), 1);
    EXPECT_EQ(view().GetText(kBuddyEdit), "1");

    // A number typed into the buddy is the position; text that is not one is ignored.
    view().SetText(kBuddyEdit, "12");
    EXPECT_EQ(view().SpinPos(kBuddySpin), 12);
    view().SetText(kBuddyEdit, "");
    EXPECT_EQ(view().SpinPos(kBuddySpin), 12);

    // Without kSetBuddyInt the spin leaves its buddy's text alone.
    view().SetText(kEdit, "keep");
    view().SpinSetBuddy(kPlainSpin, kEdit);
    view().SpinSetRange(kPlainSpin, 0, 14);
    view().SpinSetPos(kPlainSpin, 7);
    EXPECT_EQ(view().SpinPos(kPlainSpin), 7);
    EXPECT_EQ(view().GetText(kEdit), "keep");
}

// IpGetAddress returns the number of non-blank fields and writes 0 for a blank one. "10.0..1"
// gives 3 fields and the octets 10,0,0,1, while GetText keeps the blank field.
TEST_P(ViewContract, IpAddressCountsFieldsThatAreNotBlank)
{
    std::array<std::uint8_t, 4> octets{};
    view().IpSetAddress(kAddress, {192, 168, 0, 0});
    EXPECT_EQ(view().IpGetAddress(kAddress, octets), 4);
    EXPECT_EQ(octets, (std::array<std::uint8_t, 4>{192, 168, 0, 0}));
    EXPECT_EQ(view().GetText(kAddress), "192.168.0.0");

    view().IpClear(kAddress);
    EXPECT_EQ(view().IpGetAddress(kAddress, octets), 0);
    EXPECT_EQ(octets, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));

    view().SetText(kAddress, "10.0..1");
    EXPECT_EQ(view().IpGetAddress(kAddress, octets), 3);
    EXPECT_EQ(octets, (std::array<std::uint8_t, 4>{10, 0, 0, 1}));
    EXPECT_EQ(view().GetText(kAddress), "10.0..1");
}

TEST_P(ViewContract, AnimationPlaysAndStops)
{
    view().AnimationPlay(kAnimation);
    EXPECT_TRUE(view().AnimationPlaying(kAnimation));
    view().AnimationStop(kAnimation);
    EXPECT_FALSE(view().AnimationPlaying(kAnimation));
}

// In the mask, each '&' is an open position and each ':' is a literal, so 17 characters hold 12
// entries. A text with or without the colons fills the open positions in order: "0011" fills four,
// so the first open position is 6, right after "00:11:". A full entry gives 17, the length of the
// mask. EnteredText lists only the open positions and shows the placeholder where they are empty.
TEST_P(ViewContract, MaskedEditShowsItsMaskAndReadsTextSetFromOutside)
{
    // Without a mask it is a plain edit.
    view().SetText(kMasked, "free text");
    EXPECT_EQ(view().GetText(kMasked), "free text");

    view().MaskedEditSetPlaceholder(kMasked, '_');
    view().MaskedEditSetMask(kMasked, "&&:&&:&&:&&:&&:&&");
    EXPECT_EQ(view().GetText(kMasked), "__:__:__:__:__:__");
    EXPECT_EQ(view().MaskedEditEnteredText(kMasked), "____________");
    EXPECT_EQ(view().MaskedEditFirstOpenPosition(kMasked, 0), 0);

    struct Case {
        const char* set;
        const char* shown;
        const char* entered;
        int firstOpen;
    };
    const Case cases[] = {
        {"00:11:22:33:44:55", "00:11:22:33:44:55", "001122334455", 17},
        {"001122334455", "00:11:22:33:44:55", "001122334455", 17},
        {"0011", "00:11:__:__:__:__", "0011________", 6},
        {"00:11:22", "00:11:22:__:__:__", "001122______", 9},
        {"", "__:__:__:__:__:__", "____________", 0},
    };
    for (const Case& c : cases) {
        view().SetText(kMasked, c.set);
        EXPECT_EQ(view().GetText(kMasked), c.shown) << c.set;
        EXPECT_EQ(view().MaskedEditEnteredText(kMasked), c.entered) << c.set;
        EXPECT_EQ(view().MaskedEditFirstOpenPosition(kMasked, 0), c.firstOpen) << c.set;
    }

    // The placeholder changes in the empty positions only; a refused one changes nothing.
    view().SetText(kMasked, "0011");
    view().MaskedEditSetPlaceholder(kMasked, ' ');
    EXPECT_EQ(view().GetText(kMasked), "00:11:  :  :  :  ");
    for (char refused : {'\0', '\n', '\r', '\x7f'}) {
        view().MaskedEditSetPlaceholder(kMasked, refused);
        EXPECT_EQ(view().GetText(kMasked), "00:11:  :  :  :  ") << static_cast<int>(refused);
    }
    EXPECT_EQ(view().MaskedEditFirstOpenPosition(kMasked, 0), 6);
    // The search starts at the given position, and position 7 is itself open.
    EXPECT_EQ(view().MaskedEditFirstOpenPosition(kMasked, 7), 7);
    // None of these masked-edit calls raise a notification, SetText included.
    EXPECT_TRUE(listener_.notes.empty());
}

// Deleting row 1 moves the selected row "c" to index 1, yet afterwards nothing is selected.
// Indexes 2 (now past the end) and -1 are refused and change nothing.
TEST_P(ViewContract, ListDeleteItemRemovesOneRowAndLeavesNoneSelected)
{
    view().ListInsertColumn(kList, 0, "c", 50, Align::Left);
    for (const char* text : {"a", "b", "c"}) view().ListInsertItem(kList, view().ListCount(kList), text);
    view().ListSelect(kList, 2);
    EXPECT_TRUE(view().ListDeleteItem(kList, 1));
    EXPECT_EQ(view().ListCount(kList), 2);
    EXPECT_EQ(view().ListItemText(kList, 1, 0), "c");
    EXPECT_EQ(view().ListSelected(kList), -1);
    EXPECT_FALSE(view().ListDeleteItem(kList, 2));
    EXPECT_FALSE(view().ListDeleteItem(kList, -1));
    EXPECT_EQ(view().ListCount(kList), 2);
    EXPECT_TRUE(listener_.notes.empty());
}

// TreePlace::First puts an item ahead of its siblings, and without it items are appended. An item
// inserted with -1, or an unknown handle, reads image -1. A new image list leaves each item's
// index unchanged, even an index past the new list's end.
TEST_P(ViewContract, TreeItemsGoFirstOrLastAndKeepTheirImages)
{
    view().TreeSetImages(kTree, {"repeater-node", "device"});
    const TreeItem root = view().TreeInsert(kTree, TreeItem{}, "root", 0);
    const TreeItem last = view().TreeInsert(kTree, root, "device line", 1);
    const TreeItem first = view().TreeInsert(kTree, root, "repeater line", 0, TreePlace::First);
    const TreeItem top = view().TreeInsert(kTree, TreeItem{}, "before root", -1, TreePlace::First);
    EXPECT_EQ(view().TreeChildren(kTree, root), (std::vector<TreeItem>{first, last}));
    EXPECT_EQ(view().TreeChildren(kTree, TreeItem{}), (std::vector<TreeItem>{top, root}));
    EXPECT_EQ(view().TreeItemImage(kTree, first), 0);
    EXPECT_EQ(view().TreeItemImage(kTree, last), 1);
    EXPECT_EQ(view().TreeItemImage(kTree, top), -1);
    EXPECT_EQ(view().TreeItemImage(kTree, TreeItem{9999}), -1);
    view().TreeSetImages(kTree, {"device"});  // new pictures keep the items' indexes
    EXPECT_EQ(view().TreeItemImage(kTree, last), 1);
}

// SetSelection with an end of -1 runs to the end of the text: (2, -1) gives (2, 6) for "abcdef".
// ScrollToEnd leaves an empty selection at the end, and reversed bounds (3, 1) come back as (1,
// 3). These calls on a non-edit throw.
TEST_P(ViewContract, EditsKeepReadOnlyStateAndSelection)
{
    view().SetText(kMultiLineEdit, "line one\r\nline two");
    EXPECT_FALSE(view().IsReadOnly(kMultiLineEdit));
    view().SetReadOnly(kMultiLineEdit, true);
    EXPECT_TRUE(view().IsReadOnly(kMultiLineEdit));
    view().SetText(kMultiLineEdit, "abcdef");  // the program still writes a read-only edit
    EXPECT_EQ(view().GetText(kMultiLineEdit), "abcdef");
    view().SetSelection(kMultiLineEdit, 1, 3);
    EXPECT_EQ(view().Selection(kMultiLineEdit), (std::pair<int, int>{1, 3}));
    view().SetSelection(kMultiLineEdit, 2, -1);
    EXPECT_EQ(view().Selection(kMultiLineEdit), (std::pair<int, int>{2, 6}));
    view().ScrollToEnd(kMultiLineEdit);
    EXPECT_EQ(view().Selection(kMultiLineEdit), (std::pair<int, int>{6, 6}));
    view().SetText(kEdit, "1234");
    view().SetSelection(kEdit, 3, 1);
    EXPECT_EQ(view().Selection(kEdit), (std::pair<int, int>{1, 3}));
    EXPECT_THROW(view().SetReadOnly(kList, true), std::logic_error);
    EXPECT_THROW(view().Selection(kList), std::logic_error);
    EXPECT_THROW(view().ScrollToEnd(kCheck), std::logic_error);
}

// Setting a font or adding a system menu item changes no text, title or width and raises nothing.
// A font can be set only on a list, so the tree throws.
TEST_P(ViewContract, FontsAndSystemMenuItemsChangeNoContent)
{
    view().ListInsertColumn(kList, 0, "idx", 30, Align::Left);
    view().ListInsertItem(kList, 0, "00:11:22:33:44:55");
    view().ListSetFont(kList, "SYSTEM_FIXED_FONT", 9);
    view().AddSystemMenuItem(16, "About");
    EXPECT_EQ(view().ListItemText(kList, 0, 0), "00:11:22:33:44:55");
    EXPECT_EQ(view().ListColumnTitle(kList, 0), "idx");
    EXPECT_EQ(view().ListColumnWidth(kList, 0), 30);
    EXPECT_THROW(view().ListSetFont(kTree, "Arial", 9), std::logic_error);
    EXPECT_TRUE(listener_.notes.empty());
}

// Only a plain edit raises EditChange for a text set by the program. The editable combo and the
// label raise nothing.
TEST_P(ViewContract, ATextSetOnAnEditRaisesEditChangeOnce)
{
    view().SetText(kEdit, "127.0.0.1");
    ASSERT_EQ(listener_.notes.size(), 1u);
    EXPECT_EQ(listener_.notes[0].id, kEdit);
    EXPECT_EQ(listener_.notes[0].code, Notification::EditChange);
    listener_.notes.clear();
    view().SetText(kEditCombo, "y");
    view().SetText(kLabel, "label");
    EXPECT_TRUE(listener_.notes.empty());
}

TEST_P(ViewContract, ChangesByTheProgramRaiseNoNotifications)
{
    view().SetText(kEditCombo, "y");
    view().SetCheck(kCheck, 1);
    view().SetCheck(kRadioB, 1);
    view().ComboSetCurSel(kDropList, 2);
    view().ComboAdd(kEditCombo, "z");
    view().ListInsertColumn(kList, 0, "c", 50, Align::Left);
    view().ListInsertItem(kList, 0, "row");
    view().ListSelect(kList, 0);
    view().ListDeleteAll(kList);
    view().TabInsert(kTabs, 0, "one");
    view().TabInsert(kTabs, 1, "two");
    view().TabSetCurSel(kTabs, 1);
    view().TreeInsert(kTree, TreeItem{}, "node");
    view().SpinSetPos(kBuddySpin, 3);
    view().IpSetAddress(kAddress, {127, 0, 0, 1});
    view().MaskedEditSetPlaceholder(kMasked, '_');
    view().MaskedEditSetMask(kMasked, "&&:&&:&&:&&:&&:&&");
    view().SetText(kMasked, "001122334455");
    view().Enable(kEdit, false);
    view().Show(kCheck, false);
    // gtest builds the message only when the expectation fails, so front() is reached only when at
    // least one notification was recorded.
    EXPECT_TRUE(listener_.notes.empty()) << listener_.notes.size() << " notifications, the first from control "
                                         << listener_.notes.front().id;
    EXPECT_EQ(listener_.oks + listener_.cancels, 0);
}

TEST_P(ViewContract, UnknownIdsAndWrongKindsAreProgrammingErrors)
{
    EXPECT_THROW(view().GetText(4242), std::logic_error);
    EXPECT_THROW(view().SetText(4242, "x"), std::logic_error);
    EXPECT_THROW(view().Enable(-1, true), std::logic_error);
    EXPECT_THROW(view().SetCheck(4242, 1), std::logic_error);
    // A try block is used instead of EXPECT_THROW so the test can check that the message names the
    // id 4242.
    try {
        view().IsVisible(4242);
        ADD_FAILURE() << "no error for an unknown id";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("4242"), std::string::npos) << error.what();
    }
    // Each call below uses a real id on a control of the wrong kind.
    EXPECT_THROW(view().ComboAdd(kEdit, "x"), std::logic_error);
    EXPECT_THROW(view().ListCount(kDropList), std::logic_error);
    EXPECT_THROW(view().GetCheck(kEdit), std::logic_error);
    EXPECT_THROW(view().TabCount(kList), std::logic_error);
    EXPECT_THROW(view().SpinPos(kBuddyEdit), std::logic_error);
    std::array<std::uint8_t, 4> octets{};
    EXPECT_THROW(view().IpGetAddress(kEdit, octets), std::logic_error);
    EXPECT_THROW(view().MaskedEditSetMask(kEdit, "&&"), std::logic_error);
    EXPECT_THROW(view().MaskedEditEnteredText(kList), std::logic_error);
    EXPECT_THROW(view().MaskedEditFirstOpenPosition(4242, 0), std::logic_error);
}

}  // namespace quarn::ui::contract

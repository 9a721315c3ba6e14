#pragma once
// MemoryView: any dialog template realised in memory. It keeps the state of every control
// (text, enabled and visible state, check, limit, selection, focus, combo items, list
// rows, tree items, tabs, spin, IP fields, animation) and behaves as the reference toolkit's
// controls do when the behaviour calls the View interface. It serves the tests and any
// run of a dialog without a display.
//
// Besides the View interface it has test-driving methods that act like a person at the
// keyboard and mouse and raise the notifications the real control raises, through the
// listener. A person can only act on a visible window and on a control that is enabled
// and visible; otherwise the driving method changes nothing and returns false. Acting on
// a control first moves the keyboard focus to it (KillFocus to the old, SetFocus to the
// new control), as a click or a tab into it does.
//
// Programming errors are loud: an id that the template does not have, or an operation
// meant for another kind of control (a combo operation on an edit), throws
// std::logic_error naming the template and the control. Bad row, column, item or tab
// indexes are not errors: they change nothing and read as empty, as on the platform.
//
// Conventions of the realisation:
// - Window texts are 8-bit bytes and are kept unchanged.
// - SetText sets any text; the limit (template maxLength or SetLimitText, 0 = none) only
//   stops typing, as on the platform.
// - A combo's template text, when not empty, holds its initial list items separated by
//   "\n" (the dialog's initial data); its edit field starts empty. A drop-down list's
//   text is the selected item's text; SetText on it selects the first item equal to the
//   text (none: no selection). An editable combo's text is its edit field.
// - Sorted combos (kSorted) insert added items in case-insensitive order.
// - An IP address field's text is its four fields joined by dots, a blank field empty
//   ("10.0..1"); SetText parses that form (a field that is not a number is blank,
//   numbers above 255 become 255).
// - A spin with kSetBuddyInt writes its position into its buddy on SpinSetPos and when
//   moved; SpinPos reads the buddy's text back when it is a number inside the range.
//   kAutoBuddy makes the control before the spin in template order its buddy.
// - Button 1 (OK) and button 2 (Cancel) end in the listener's OnOK and OnCancel when
//   clicked, as the reference toolkit's dialogs route IDOK and IDCANCEL; other buttons raise
//   Clicked.
// - A masked edit carries a COXMaskedEdit over its text, selection and focus: with a
//   mask, typing, keys and the clipboard go through the control's behaviour, which
//   raises EditChange for the changes it makes (none for those the program makes). The
//   view's controls share one clipboard; beeps are counted.

#include "controls/masked_edit_host.h"
#include "res/string_table.h"
#include "ui/template.h"
#include "ui/control_state.h"
#include "ui/view.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::ui {

class MemoryView : public View {
public:
    explicit MemoryView(const DialogTemplate& dialogTemplate, Language language = Language::English);
    ~MemoryView() override;
    MemoryView(const MemoryView&) = delete;
    MemoryView& operator=(const MemoryView&) = delete;

    // View
    const DialogTemplate& Template() const override { return template_; }
    bool HasControl(int id) const override;
    void SetListener(ViewListener* listener) override { listener_ = listener; }

    void SetCaption(std::string_view caption) override { caption_ = caption; }
    std::string Caption() const override { return caption_; }
    void ShowWindow(bool visible) override { windowVisible_ = visible; }
    bool IsWindowVisible() const override { return windowVisible_; }

    std::string GetText(int id) const override;
    void SetText(int id, std::string_view text) override;
    void Enable(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void Show(int id, bool visible) override;
    bool IsVisible(int id) const override;
    void SetFocus(int id) override;
    int FocusedControl() const override { return focused_; }

    int GetCheck(int id) const override;
    void SetCheck(int id, int state) override;

    void SetReadOnly(int id, bool readOnly) override;
    void SetLimitText(int id, int maxLength) override;
    void SetSelection(int id, int start, int end) override;
    void ScrollToEnd(int id) override;

    void MaskedEditSetMask(int id, std::string_view mask) override;
    void MaskedEditSetPlaceholder(int id, char placeholder) override;
    std::string MaskedEditEnteredText(int id) const override;
    int MaskedEditFirstOpenPosition(int id, int from) const override;

    void ComboClear(int id) override;
    int ComboAdd(int id, std::string_view text) override;
    int ComboCount(int id) const override;
    std::string ComboItem(int id, int index) const override;
    int ComboCurSel(int id) const override;
    void ComboSetCurSel(int id, int index) override;

    void ListInsertColumn(int id, int column, std::string_view title, int widthPixels, Align align) override;
    int ListColumnCount(int id) const override;
    std::string ListColumnTitle(int id, int column) const override;
    int ListColumnWidth(int id, int column) const override;
    void ListSetFullRowSelect(int id, bool fullRow, bool gridLines) override;
    void ListSetFont(int id, std::string_view faceName, double pointSize) override;
    void ListSetImages(int id, std::vector<std::string> imageNames) override;
    bool ListDeleteAll(int id) override;
    bool ListDeleteItem(int id, int row) override;
    int ListInsertItem(int id, int row, std::string_view text, int image = -1) override;
    void ListSetItemText(int id, int row, int column, std::string_view text) override;
    void ListSetItemImage(int id, int row, int image) override;
    std::string ListItemText(int id, int row, int column) const override;
    int ListItemImage(int id, int row) const override;
    int ListCount(int id) const override;
    int ListSelected(int id) const override;
    void ListSelect(int id, int row) override;

    void TreeDeleteAll(int id) override;
    TreeItem TreeInsert(int id, TreeItem parent, std::string_view text, int image = -1,
                        TreePlace place = TreePlace::Last) override;
    void TreeExpand(int id, TreeItem item) override;
    void TreeSetImages(int id, std::vector<std::string> imageNames) override;
    std::vector<TreeItem> TreeChildren(int id, TreeItem parent) const override;
    std::string TreeText(int id, TreeItem item) const override;

    void TabInsert(int id, int index, std::string_view caption) override;
    int TabCount(int id) const override;
    std::string TabCaption(int id, int index) const override;
    int TabCurSel(int id) const override;
    void TabSetCurSel(int id, int index) override;

    void SpinSetRange(int id, int lowest, int highest) override;
    void SpinSetPos(int id, int position) override;
    int SpinPos(int id) const override;
    void SpinSetBuddy(int id, int buddyId) override;

    int IpGetAddress(int id, std::array<std::uint8_t, 4>& octets) const override;
    void IpSetAddress(int id, const std::array<std::uint8_t, 4>& octets) override;
    void IpClear(int id) override;

    void AnimationPlay(int id) override;
    void AnimationStop(int id) override;
    bool AnimationPlaying(int id) const override;

    // State that the View interface does not read back, for tests.
    ControlKind KindOf(int id) const;
    bool IsReadOnly(int id) const override;
    int LimitText(int id) const;  // 0 = no limit
    std::pair<int, int> Selection(int id) const override;
    std::vector<std::string> ComboItems(int id) const;
    Align ListColumnAlign(int id, int column) const;
    bool ListFullRowSelect(int id) const;
    std::pair<std::string, double> ListFont(int id) const;  // face name and size; "" when unset
    bool ListGridLines(int id) const;
    std::vector<std::string> ListImages(int id) const;
    std::vector<std::string> TreeImages(int id) const;
    int TreeItemImage(int id, TreeItem item) const override;
    bool TreeExpanded(int id, TreeItem item) const;
    TreeItem TreeSelected(int id) const;
    std::pair<int, int> SpinRange(int id) const;  // lowest, highest
    int SpinBuddy(int id) const;                  // 0 = none
    // The four fields of an IP address control; nothing for a blank field.
    std::array<std::optional<std::uint8_t>, 4> IpFields(int id) const;
    // The masked edits' beeps so far, and the clipboard of the view's controls.
    int Beeps() const { return beeps_; }
    const std::string& ClipboardText() const { return clipboard_; }
    void SetClipboardText(std::string_view text) { clipboard_ = text; }

    // Test driving: a person at the dialog. Each returns false when the person could not
    // do it (hidden window, disabled or hidden control, read-only edit, bad index).
    //
    // Button: Clicked (button 1 and 2: OnOK and OnCancel). Check box: toggles, then
    // Clicked. Radio button: checks itself and unchecks the others of its group, then
    // Clicked.
    bool Click(int id);
    // Replaces the text of an edit, an editable combo, a masked edit without a mask or
    // an IP address control as if typed: at most the limit, digits only for kNumber,
    // capitals for kUpperCase; then EditChange. In a masked edit with a mask the
    // characters are typed one by one at the selection, as the control takes them.
    bool Type(int id, std::string_view text);
    // A key pressed in a masked edit, Shift held when withShift.
    bool PressKey(int id, EditKey key, bool withShift = false);
    // Puts text on the clipboard and pastes it into a masked edit (Ctrl+V).
    bool Paste(int id, std::string_view text);
    // Moves the keyboard focus to a control: KillFocus of the old, SetFocus of the new.
    bool Focus(int id);
    // Selects a list row with the keyboard: ListItemChanged (item = row) when it was
    // not selected before.
    bool SelectListRow(int id, int row);
    // A left click on a row (-1: below the rows): selects it as SelectListRow does (or
    // clears the selection), then ListClick (item = row).
    bool ClickListRow(int id, int row);
    // ClickListRow, then ListDoubleClick.
    bool DoubleClickListRow(int id, int row);
    // A right click on a row (-1: below the rows) at screen position x, y: ListRightClick;
    // the selection does not change.
    bool RightClickList(int id, int row, int x, int y);
    // A mouse click on a tab: when it is not the selected one, it becomes selected and
    // TabSelChange is raised; then TabClick, also when it was selected already.
    bool ClickTab(int id, int index);
    // Choosing a tab with the keyboard: TabSelChange only, when the selection changes.
    bool KeyboardSelectTab(int id, int index);
    // Chooses a combo item from the list (the edit field of an editable combo shows it):
    // ComboSelChange.
    bool SelectCombo(int id, int index);
    // Selects a tree item: TreeSelChange (item = its handle) when the selection changes.
    bool SelectTreeItem(int id, TreeItem item);
    // Presses the spin's arrows: the position moves by delta within the range, the
    // buddy shows it (kSetBuddyInt), then SpinDelta (item = new position).
    bool MoveSpin(int id, int delta);
    // Keys: the listener's OnPreTranslateKey sees the key first with the focused control;
    // when it does not consume it, Enter goes to OnOK and Escape to OnCancel. Enter in a
    // multi-line edit with kWantReturn stays in the edit (a line break when it is not
    // read-only). True when the key reached OnOK or OnCancel.
    bool PressEnter();
    bool PressEscape();
    // The window's close box: OnCancel.
    bool PressClose();

private:
    struct TreeNode {
        int parent = 0;
        std::string text;
        int image = -1;
        bool expanded = false;
        std::vector<int> children;
    };
    class MaskedField;
    // What a person changes, beside what only the program does (ControlState).
    struct Control : ControlState {
        std::string text;
        int check = 0;
        int selectionStart = 0, selectionEnd = 0;
        // combo
        std::vector<std::string> items;
        int curSel = -1;
        // list view
        int selectedRow = -1;
        bool fullRowSelect = false, gridLines = false;
        std::string fontFace;
        double fontPointSize = 0;
        // tree view (node 0 is the root)
        std::map<int, TreeNode> nodes;
        int nextHandle = 1;
        int treeSelected = 0;
        // tab control
        std::vector<std::string> tabs;
        int tabSel = -1;
        // spin
        mutable int position = 0;  // reading the position takes a number typed into the buddy
        // IP address
        std::array<std::optional<std::uint8_t>, 4> fields;
        // animation
        bool playing = false;
    };

    Control& At(int id) { return controls_.At(id); }
    const Control& At(int id) const { return controls_.At(id); }
    Control& Of(int id, ControlKind kind, const char* operation) { return controls_.Of(id, {kind}, operation); }
    const Control& Of(int id, ControlKind kind, const char* operation) const { return controls_.Of(id, {kind}, operation); }
    Control& OfKinds(int id, std::initializer_list<ControlKind> kinds, const char* operation)
    {
        return controls_.Of(id, kinds, operation);
    }
    const Control& OfKinds(int id, std::initializer_list<ControlKind> kinds, const char* operation) const
    {
        return controls_.Of(id, kinds, operation);
    }

    bool CanAct(int id) const;
    void Notify(int id, Notification code, int item = -1, int x = 0, int y = 0);
    MaskedField& Masked(int id, const char* operation);
    const MaskedField& Masked(int id, const char* operation) const;
    bool CanEditMasked(int id);
    void MoveFocus(int id);
    void SelectRow(int id, int row, bool notify);
    void SetComboSel(Control& control, int index);
    void WriteBuddy(const Control& spin);

    DialogTemplate template_;
    Language language_;
    std::string caption_;
    ControlTable<Control> controls_;
    bool windowVisible_ = false;
    int focused_ = 0;
    ViewListener* listener_ = nullptr;
    // One per masked edit, by id.
    std::map<int, std::unique_ptr<MaskedField>> masked_;
    std::string clipboard_;
    int beeps_ = 0;
    int quiet_ = 0;  // above zero while the program changes a masked edit
};

}  // namespace quarn::ui

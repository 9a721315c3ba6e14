/*
 * Keeps every control of a dialog template as a plain record in a ControlTable and answers each
 * view call by reading or writing those records, with no widgets. Each operation first resolves
 * the id through At, Of or OfKinds, which throw std::logic_error for an unknown id or a control of
 * the wrong kind, and only then changes fields. Masked edits are served by MaskedField objects
 * held in masked_ by id, built once the table is complete. In this file Notify is raised only by
 * SetText on an Edit and by SelectRow when asked to notify.
 */
#include "ui/memory_view.h"

#include "ui/memory_view_masked_field.h"

#include "controls/masked_edit.h"
#include "ui/control_rules.h"
#include "ui/dialog.h"
#include "ui/platform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace quarn::ui {
namespace {

}  // namespace

// Controls with id -1 are not added at all, so the table holds one record per distinct id, in
// template order.
MemoryView::MemoryView(const DialogTemplate& dialogTemplate, Language language)
    : template_(dialogTemplate),
      language_(language),
      caption_(template_.caption.In(language)),
      controls_("MemoryView", template_.id)
{
    for (std::size_t index = 0; index < template_.controls.size(); ++index) {
        const ControlTemplate& source = template_.controls[index];
        if (source.id == -1 || controls_.Has(source.id)) continue;  // the first of an id is the one found
        Control control;
        control.FromTemplate(source);
        control.text = source.text.In(language_);
        // A combo's template text holds its items; once they are split out the text is cleared so
        // the combo starts with an empty edit field and no selection.
        if (source.kind == ControlKind::Combo) {
            for (const std::string_view item : TemplateComboItems(control.text)) {
                // upper_bound places an item after those that compare equal ignoring case, so such
                // duplicates keep their template order.
                if ((source.style & kSorted) != 0) {
                    const auto at = std::upper_bound(control.items.begin(), control.items.end(), item,
                                                     [](std::string_view a, const std::string& b) { return LessNoCase(a, b); });
                    control.items.insert(at, std::string(item));
                } else {
                    control.items.emplace_back(item);
                }
            }
            control.text.clear();
        }
        if (source.kind == ControlKind::IpAddress) control.text.clear();
        if (source.kind == ControlKind::TreeView) control.nodes[0] = TreeNode{};
        // AutoBuddyId is given the template index, not the table index, since skipped controls
        // make the two differ.
        control.buddy = AutoBuddyId(template_, index);
        controls_.Add(std::move(control));
    }
    // Masked fields are made in a second pass, after every control is in the table, so each one is
    // built against the complete view.
    for (const Control& control : controls_) {
        const int id = control.source->id;
        if (control.source->kind == ControlKind::MaskedEdit) masked_.emplace(id, std::make_unique<MaskedField>(*this, id));
    }
}

MemoryView::~MemoryView() = default;

// ---------------------------------------------------------------------------------------
// Masked edits

MemoryView::MaskedField& MemoryView::Masked(int id, const char* operation)
{
    // Of throws first for an unknown id or wrong kind; masked_.at then always finds the entry the
    // constructor made for every masked edit.
    Of(id, ControlKind::MaskedEdit, operation);
    return *masked_.at(id);
}

const MemoryView::MaskedField& MemoryView::Masked(int id, const char* operation) const
{
    Of(id, ControlKind::MaskedEdit, operation);
    return *masked_.at(id);
}

void MemoryView::MaskedEditSetMask(int id, std::string_view mask)
{
    MaskedField& field = Masked(id, "MaskedEditSetMask");
    MemoryViewQuiet quiet(quiet_);
    field.edit.DefineMask(mask);
}

void MemoryView::MaskedEditSetPlaceholder(int id, char placeholder)
{
    MaskedField& field = Masked(id, "MaskedEditSetPlaceholder");
    MemoryViewQuiet quiet(quiet_);
    field.edit.SetPlaceholderChar(placeholder);
}

std::string MemoryView::MaskedEditEnteredText(int id) const { return Masked(id, "MaskedEditEnteredText").edit.GetEnteredText(); }

int MemoryView::MaskedEditFirstOpenPosition(int id, int from) const
{
    return Masked(id, "MaskedEditFirstOpenPosition").edit.FirstOpenPosition(from);
}

// ---------------------------------------------------------------------------------------
// Lookup

bool MemoryView::HasControl(int id) const { return controls_.Has(id); }

// ---------------------------------------------------------------------------------------
// Any control

std::string MemoryView::GetText(int id) const
{
    // A drop-down list has no text of its own: its text is the selected item, or "" with no
    // selection. An IP address joins its four fields with dots and leaves blank fields empty, so
    // fields {192, blank, 1, 2} read as "192..1.2".
    const Control& control = At(id);
    switch (control.source->kind) {
    case ControlKind::Combo:
        if ((control.source->style & kDropDownList) != 0) {
            return control.curSel >= 0 ? control.items[static_cast<std::size_t>(control.curSel)] : std::string();
        }
        return control.text;
    case ControlKind::IpAddress: {
        std::string text;
        for (std::size_t i = 0; i < control.fields.size(); ++i) {
            if (i > 0) text += '.';
            if (control.fields[i]) text += std::to_string(*control.fields[i]);
        }
        return text;
    }
    default: return control.text;
    }
}

// For a drop-down list the text selects the first item equal to it, compared case-sensitively, or
// removes the selection; the selection is set directly rather than through SetComboSel. An
// editable combo only takes the text and keeps its selection.
void MemoryView::SetText(int id, std::string_view text)
{
    Control& control = At(id);
    switch (control.source->kind) {
    case ControlKind::Combo:
        if ((control.source->style & kDropDownList) != 0) {
            const auto found = std::find(control.items.begin(), control.items.end(), text);
            control.curSel = found == control.items.end() ? -1 : static_cast<int>(found - control.items.begin());
        } else {
            control.text = text;
        }
        break;
    case ControlKind::IpAddress: control.fields = ParseIpFields(text); break;
    // When OnSetText returns true the masked edit has taken the text itself; otherwise the text is
    // stored directly and the caret moved to the start.
    case ControlKind::MaskedEdit: {
        MemoryViewQuiet quiet(quiet_);
        if (masked_.at(id)->edit.OnSetText(text)) break;
        control.text = text;
        control.selectionStart = control.selectionEnd = 0;
        break;
    }
    // Only a plain Edit raises EditChange here; statics, buttons and other kinds change silently.
    default:
        control.text = text;
        control.selectionStart = control.selectionEnd = 0;
        if (control.source->kind == ControlKind::Edit) Notify(id, Notification::EditChange);
        break;
    }
}

void MemoryView::Enable(int id, bool enabled) { At(id).enabled = enabled; }
bool MemoryView::IsEnabled(int id) const { return At(id).enabled; }
void MemoryView::Show(int id, bool visible) { At(id).visible = visible; }
bool MemoryView::IsVisible(int id) const { return At(id).visible; }

// At is called only to throw for an unknown id; no kind or enabled state is checked before the
// focus moves.
void MemoryView::SetFocus(int id)
{
    At(id);
    focused_ = id;
}

// ---------------------------------------------------------------------------------------
// Check boxes and radio buttons

int MemoryView::GetCheck(int id) const { return OfKinds(id, {ControlKind::Check, ControlKind::Radio}, "GetCheck").check; }

void MemoryView::SetCheck(int id, int state) { OfKinds(id, {ControlKind::Check, ControlKind::Radio}, "SetCheck").check = state; }

// ---------------------------------------------------------------------------------------
// Edits

void MemoryView::SetReadOnly(int id, bool readOnly)
{
    OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit}, "SetReadOnly").readOnly = readOnly;
}

// Negative limits are stored as 0.
void MemoryView::SetLimitText(int id, int maxLength)
{
    OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit, ControlKind::Combo}, "SetLimitText").limit = std::max(maxLength, 0);
}

// The end is clamped first, then the start, then the pair is ordered. Example: with "hello"
// (length 5), SetSelection(id, 7, 2) clamps the start to 5 and swaps, giving (2, 5).
void MemoryView::SetSelection(int id, int start, int end)
{
    Control& control = OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit, ControlKind::Combo}, "SetSelection");
    const int length = static_cast<int>(control.text.size());
    if (start < 0) {  // no selection: the caret stays where it is
        control.selectionStart = control.selectionEnd;
        return;
    }
    if (end < 0 || end > length) end = length;
    start = std::min(start, length);
    if (start > end) std::swap(start, end);
    control.selectionStart = start;
    control.selectionEnd = end;
}

// Leaves an empty selection with the caret after the last character.
void MemoryView::ScrollToEnd(int id)
{
    Control& control = OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit}, "ScrollToEnd");
    control.selectionStart = control.selectionEnd = static_cast<int>(control.text.size());
}

// ---------------------------------------------------------------------------------------
// Combo boxes

void MemoryView::ComboClear(int id)
{
    Control& control = Of(id, ControlKind::Combo, "ComboClear");
    control.items.clear();
    control.curSel = -1;
    control.text.clear();
}

// A sorted combo inserts with upper_bound ignoring case, so an equal item goes after those already
// there; an unsorted combo appends. A selection at or after the insert point moves down one so it
// stays on its item. Example: {"apple", "cherry"} with cherry selected (1), adding "Banana"
// inserts at 1 and the selection becomes 2. With no selection (-1) nothing changes, since index is
// never negative.
int MemoryView::ComboAdd(int id, std::string_view text)
{
    Control& control = Of(id, ControlKind::Combo, "ComboAdd");
    std::size_t index = control.items.size();
    if ((control.source->style & kSorted) != 0) {
        const auto at = std::upper_bound(control.items.begin(), control.items.end(), text,
                                         [](std::string_view a, const std::string& b) { return LessNoCase(a, b); });
        index = static_cast<std::size_t>(at - control.items.begin());
    }
    control.items.insert(control.items.begin() + static_cast<std::ptrdiff_t>(index), std::string(text));
    if (control.curSel >= static_cast<int>(index)) ++control.curSel;
    return static_cast<int>(index);
}

int MemoryView::ComboCount(int id) const { return static_cast<int>(Of(id, ControlKind::Combo, "ComboCount").items.size()); }

std::string MemoryView::ComboItem(int id, int index) const
{
    const Control& control = Of(id, ControlKind::Combo, "ComboItem");
    if (index < 0 || index >= static_cast<int>(control.items.size())) return {};
    return control.items[static_cast<std::size_t>(index)];
}

int MemoryView::ComboCurSel(int id) const { return Of(id, ControlKind::Combo, "ComboCurSel").curSel; }

void MemoryView::ComboSetCurSel(int id, int index) { SetComboSel(Of(id, ControlKind::Combo, "ComboSetCurSel"), index); }

// Only an editable combo copies the selected item into its edit field; a drop-down list shows the
// item through GetText.
void MemoryView::SetComboSel(Control& control, int index)
{
    // An index outside the list removes the selection (and empties the edit field).
    if (index < 0 || index >= static_cast<int>(control.items.size())) index = -1;
    control.curSel = index;
    if ((control.source->style & kDropDownList) == 0) {
        control.text = index >= 0 ? control.items[static_cast<std::size_t>(index)] : std::string();
    }
}

// ---------------------------------------------------------------------------------------
// List views

void MemoryView::ListInsertColumn(int id, int column, std::string_view title, int widthPixels, Align align)
{
    // Column index rules, such as an index past the end appending, are those of
    // ControlState::InsertColumn.
    Of(id, ControlKind::ListView, "ListInsertColumn").InsertColumn(column, title, widthPixels, align);
}

int MemoryView::ListColumnCount(int id) const
{
    return static_cast<int>(Of(id, ControlKind::ListView, "ListColumnCount").columns.size());
}

std::string MemoryView::ListColumnTitle(int id, int column) const
{
    const Control& control = Of(id, ControlKind::ListView, "ListColumnTitle");
    if (column < 0 || column >= static_cast<int>(control.columns.size())) return {};
    return control.columns[static_cast<std::size_t>(column)].title;
}

int MemoryView::ListColumnWidth(int id, int column) const
{
    const Control& control = Of(id, ControlKind::ListView, "ListColumnWidth");
    if (column < 0 || column >= static_cast<int>(control.columns.size())) return 0;
    return control.columns[static_cast<std::size_t>(column)].width;
}

Align MemoryView::ListColumnAlign(int id, int column) const
{
    const Control& control = Of(id, ControlKind::ListView, "ListColumnAlign");
    if (column < 0 || column >= static_cast<int>(control.columns.size())) return Align::Left;
    return control.columns[static_cast<std::size_t>(column)].align;
}

void MemoryView::ListSetFullRowSelect(int id, bool fullRow, bool gridLines)
{
    Control& control = Of(id, ControlKind::ListView, "ListSetFullRowSelect");
    control.fullRowSelect = fullRow;
    control.gridLines = gridLines;
}

void MemoryView::ListSetFont(int id, std::string_view faceName, double pointSize)
{
    Control& control = Of(id, ControlKind::ListView, "ListSetFont");
    control.fontFace = faceName;
    control.fontPointSize = pointSize;
}

std::pair<std::string, double> MemoryView::ListFont(int id) const
{
    const Control& control = Of(id, ControlKind::ListView, "ListFont");
    return {control.fontFace, control.fontPointSize};
}

bool MemoryView::ListFullRowSelect(int id) const { return Of(id, ControlKind::ListView, "ListFullRowSelect").fullRowSelect; }
bool MemoryView::ListGridLines(int id) const { return Of(id, ControlKind::ListView, "ListGridLines").gridLines; }

void MemoryView::ListSetImages(int id, std::vector<std::string> imageNames)
{
    Of(id, ControlKind::ListView, "ListSetImages").imageNames = std::move(imageNames);
}

std::vector<std::string> MemoryView::ListImages(int id) const { return Of(id, ControlKind::ListView, "ListImages").imageNames; }

// Always succeeds, even on an empty list.
bool MemoryView::ListDeleteAll(int id)
{
    Control& control = Of(id, ControlKind::ListView, "ListDeleteAll");
    control.rows.clear();
    control.selectedRow = -1;
    return true;
}

// A row that is not there returns false and keeps the selection; any erased row clears the
// selection, whichever row was selected.
bool MemoryView::ListDeleteItem(int id, int row)
{
    Control& control = Of(id, ControlKind::ListView, "ListDeleteItem");
    if (!control.EraseRow(row)) return false;
    control.selectedRow = -1;
    return true;
}

// InsertRow returns the index actually used, and the selection shift is measured against it.
// Example: row 2 selected, inserting at 1 makes the selection 3.
int MemoryView::ListInsertItem(int id, int row, std::string_view text, int image)
{
    Control& control = Of(id, ControlKind::ListView, "ListInsertItem");
    row = control.InsertRow(row, text, image);
    if (control.selectedRow >= row) ++control.selectedRow;  // the selection stays on its row
    return row;
}

// A row or column that is not there makes SetCell return false, and that result is dropped, so the
// call does nothing.
void MemoryView::ListSetItemText(int id, int row, int column, std::string_view text)
{
    Of(id, ControlKind::ListView, "ListSetItemText").SetCell(row, column, text);
}

void MemoryView::ListSetItemImage(int id, int row, int image)
{
    Of(id, ControlKind::ListView, "ListSetItemImage").SetRowImage(row, image);
}

std::string MemoryView::ListItemText(int id, int row, int column) const
{
    return Of(id, ControlKind::ListView, "ListItemText").Cell(row, column);
}

int MemoryView::ListItemImage(int id, int row) const { return Of(id, ControlKind::ListView, "ListItemImage").RowImage(row); }

int MemoryView::ListCount(int id) const { return Of(id, ControlKind::ListView, "ListCount").RowCount(); }

int MemoryView::ListSelected(int id) const { return Of(id, ControlKind::ListView, "ListSelected").selectedRow; }

// Of is called only to check the kind, since SelectRow itself does not; selecting from code raises
// no notification.
void MemoryView::ListSelect(int id, int row)
{
    Of(id, ControlKind::ListView, "ListSelect");
    SelectRow(id, row, false);
}

// Rows outside -1 to count-1 are ignored, and -1 clears the selection. ListItemChanged is raised
// only for a real row that was not already selected, so selecting the same row twice notifies
// once.
void MemoryView::SelectRow(int id, int row, bool notify)
{
    Control& control = At(id);
    if (row < -1 || row >= control.RowCount()) return;
    const bool wasSelected = row >= 0 && control.selectedRow == row;
    control.selectedRow = row;
    if (notify && row >= 0 && !wasSelected) Notify(id, Notification::ListItemChanged, row);
}

// ---------------------------------------------------------------------------------------
// Tree views

void MemoryView::TreeDeleteAll(int id)
{
    // The root, handle 0, is made again after clearing so top-level inserts still find a parent;
    // nextHandle is not reset, so old handles are not given out again.
    Control& control = Of(id, ControlKind::TreeView, "TreeDeleteAll");
    control.nodes.clear();
    control.nodes[0] = TreeNode{};
    control.treeSelected = 0;
}

// An unknown parent returns a default TreeItem and adds nothing. Handles come from nextHandle in
// increasing order, and TreePlace::First puts the new node at the front of the parent's children,
// otherwise at the end.
TreeItem MemoryView::TreeInsert(int id, TreeItem parent, std::string_view text, int image, TreePlace place)
{
    Control& control = Of(id, ControlKind::TreeView, "TreeInsert");
    const auto parentNode = control.nodes.find(parent.handle);
    if (parentNode == control.nodes.end()) return TreeItem{};
    const int handle = control.nextHandle++;
    std::vector<int>& siblings = parentNode->second.children;
    siblings.insert(place == TreePlace::First ? siblings.begin() : siblings.end(), handle);
    control.nodes[handle] = TreeNode{parent.handle, std::string(text), image, false, {}};
    return TreeItem{handle};
}

// Unknown handles and the root (0) are left unchanged.
void MemoryView::TreeExpand(int id, TreeItem item)
{
    Control& control = Of(id, ControlKind::TreeView, "TreeExpand");
    const auto node = control.nodes.find(item.handle);
    if (node != control.nodes.end() && item.handle != 0) node->second.expanded = true;
}

void MemoryView::TreeSetImages(int id, std::vector<std::string> imageNames)
{
    Of(id, ControlKind::TreeView, "TreeSetImages").imageNames = std::move(imageNames);
}

std::vector<std::string> MemoryView::TreeImages(int id) const { return Of(id, ControlKind::TreeView, "TreeImages").imageNames; }

// An unknown parent gives an empty list; passing handle 0 lists the top-level nodes.
std::vector<TreeItem> MemoryView::TreeChildren(int id, TreeItem parent) const
{
    const Control& control = Of(id, ControlKind::TreeView, "TreeChildren");
    std::vector<TreeItem> children;
    const auto node = control.nodes.find(parent.handle);
    if (node == control.nodes.end()) return children;
    for (int child : node->second.children) children.push_back(TreeItem{child});
    return children;
}

// The root and unknown handles read as "".
std::string MemoryView::TreeText(int id, TreeItem item) const
{
    const Control& control = Of(id, ControlKind::TreeView, "TreeText");
    const auto node = control.nodes.find(item.handle);
    return node == control.nodes.end() || item.handle == 0 ? std::string() : node->second.text;
}

int MemoryView::TreeItemImage(int id, TreeItem item) const
{
    const Control& control = Of(id, ControlKind::TreeView, "TreeItemImage");
    const auto node = control.nodes.find(item.handle);
    return node == control.nodes.end() || item.handle == 0 ? -1 : node->second.image;
}

bool MemoryView::TreeExpanded(int id, TreeItem item) const
{
    const Control& control = Of(id, ControlKind::TreeView, "TreeExpanded");
    const auto node = control.nodes.find(item.handle);
    return node != control.nodes.end() && node->second.expanded;
}

TreeItem MemoryView::TreeSelected(int id) const { return TreeItem{Of(id, ControlKind::TreeView, "TreeSelected").treeSelected}; }

// ---------------------------------------------------------------------------------------
// Tab controls

void MemoryView::TabInsert(int id, int index, std::string_view caption)
{
    // An index outside 0 to count appends. Example: tabs {A, B} with tabSel 1: inserting at 0
    // makes tabSel 2, appending at 2 leaves it at 1.
    Control& control = Of(id, ControlKind::Tab, "TabInsert");
    const int count = static_cast<int>(control.tabs.size());
    if (index < 0 || index > count) index = count;
    control.tabs.insert(control.tabs.begin() + index, std::string(caption));
    // The first tab becomes the selected one; a tab inserted before the selection moves it.
    if (control.tabSel < 0) control.tabSel = 0;
    else if (index <= control.tabSel) ++control.tabSel;
}

int MemoryView::TabCount(int id) const { return static_cast<int>(Of(id, ControlKind::Tab, "TabCount").tabs.size()); }

std::string MemoryView::TabCaption(int id, int index) const
{
    const Control& control = Of(id, ControlKind::Tab, "TabCaption");
    if (index < 0 || index >= static_cast<int>(control.tabs.size())) return {};
    return control.tabs[static_cast<std::size_t>(index)];
}

int MemoryView::TabCurSel(int id) const { return Of(id, ControlKind::Tab, "TabCurSel").tabSel; }

// -1 removes the selection; any other index outside the tabs is ignored.
void MemoryView::TabSetCurSel(int id, int index)
{
    Control& control = Of(id, ControlKind::Tab, "TabSetCurSel");
    if (index >= -1 && index < static_cast<int>(control.tabs.size())) control.tabSel = index;
}

// ---------------------------------------------------------------------------------------
// Spins

void MemoryView::SpinSetRange(int id, int lowest, int highest)
{
    // ControlState::SetRange accepts the two ends in either order.
    Control& control = Of(id, ControlKind::Spin, "SpinSetRange");
    control.SetRange(lowest, highest);
}

std::pair<int, int> MemoryView::SpinRange(int id) const
{
    const Control& control = Of(id, ControlKind::Spin, "SpinRange");
    return {control.lowest, control.highest};
}

// Example: range 0 to 10, SpinSetPos(id, 15) stores 10 and, with kSetBuddyInt and a buddy, writes
// "10" into the buddy.
void MemoryView::SpinSetPos(int id, int position)
{
    Control& control = Of(id, ControlKind::Spin, "SpinSetPos");
    control.position = control.ClampToRange(position);
    WriteBuddy(control);
}

// Reading may update the stored position, so position must be mutable for this const method to
// compile.
int MemoryView::SpinPos(int id) const
{
    const Control& control = Of(id, ControlKind::Spin, "SpinPos");
    if ((control.source->style & kSetBuddyInt) != 0 && control.buddy != 0) {
        // The buddy may have been typed into: its number is the position when it fits.
        const std::optional<long> typed = ParseNumber(GetText(control.buddy));
        // The range is tested with min and max because its ends may be reversed. Example: range 10
        // to 0, buddy "7" gives 7, while "12" or "x" returns the stored position.
        if (typed && *typed >= std::min(control.lowest, control.highest) && *typed <= std::max(control.lowest, control.highest)) {
            control.position = static_cast<int>(*typed);
        }
    }
    return control.position;
}

// A nonzero buddy id goes through At so an unknown one throws before it is stored; 0 removes the
// buddy. The buddy's text is not written until the next SpinSetPos.
void MemoryView::SpinSetBuddy(int id, int buddyId)
{
    Control& control = Of(id, ControlKind::Spin, "SpinSetBuddy");
    if (buddyId != 0) At(buddyId);
    control.buddy = buddyId;
}

int MemoryView::SpinBuddy(int id) const { return Of(id, ControlKind::Spin, "SpinBuddy").buddy; }

// Writing text and caret directly, rather than through SetText, is what keeps EditChange from
// being raised.
void MemoryView::WriteBuddy(const Control& spin)
{
    // The spin writes its buddy itself: no edit-change notification, as for the widgets.
    if ((spin.source->style & kSetBuddyInt) == 0 || spin.buddy == 0) return;
    Control& buddy = At(spin.buddy);
    buddy.text = std::to_string(spin.position);
    buddy.selectionStart = buddy.selectionEnd = 0;
}

// ---------------------------------------------------------------------------------------
// IP address fields

int MemoryView::IpGetAddress(int id, std::array<std::uint8_t, 4>& octets) const
{
    const Control& control = Of(id, ControlKind::IpAddress, "IpGetAddress");
    int filled = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        octets[i] = control.fields[i].value_or(0);
        if (control.fields[i]) ++filled;
    }
    return filled;
}

// Every field becomes filled, including those set to 0.
void MemoryView::IpSetAddress(int id, const std::array<std::uint8_t, 4>& octets)
{
    Control& control = Of(id, ControlKind::IpAddress, "IpSetAddress");
    for (std::size_t i = 0; i < 4; ++i) control.fields[i] = octets[i];
}

// The value-initialised array leaves all four fields blank.
void MemoryView::IpClear(int id) { Of(id, ControlKind::IpAddress, "IpClear").fields = {}; }

std::array<std::optional<std::uint8_t>, 4> MemoryView::IpFields(int id) const
{
    return Of(id, ControlKind::IpAddress, "IpFields").fields;
}

// ---------------------------------------------------------------------------------------
// Animations

void MemoryView::AnimationPlay(int id) { Of(id, ControlKind::Animation, "AnimationPlay").playing = true; }
// Animations keep only a playing flag; nothing is drawn.
void MemoryView::AnimationStop(int id) { Of(id, ControlKind::Animation, "AnimationStop").playing = false; }
bool MemoryView::AnimationPlaying(int id) const { return Of(id, ControlKind::Animation, "AnimationPlaying").playing; }

// ---------------------------------------------------------------------------------------
// Read-back for tests

ControlKind MemoryView::KindOf(int id) const { return At(id).source->kind; }

// The remaining read-back functions check kinds the same way as the setters they mirror, so asking
// a control of another kind throws.
bool MemoryView::IsReadOnly(int id) const
{
    return OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit}, "IsReadOnly").readOnly;
}

int MemoryView::LimitText(int id) const
{
    return OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit, ControlKind::Combo}, "LimitText").limit;
}

std::pair<int, int> MemoryView::Selection(int id) const
{
    const Control& control = OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit, ControlKind::Combo}, "Selection");
    return {control.selectionStart, control.selectionEnd};
}

std::vector<std::string> MemoryView::ComboItems(int id) const { return Of(id, ControlKind::Combo, "ComboItems").items; }

}  // namespace quarn::ui

// The in-memory view driven like a person: clicks, typing, keys, focus, selections.

#include "ui/memory_view.h"

#include "ui/control_rules.h"
#include "ui/dialog.h"
#include "ui/platform.h"
#include "ui/memory_view_masked_field.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace quarn::ui {

// At rejects an id the template lacks before the window, enabled and visible state are checked, so
// a bad id throws rather than reading as false.
bool MemoryView::CanAct(int id) const
{
    const Control& control = At(id);
    return windowVisible_ && control.enabled && control.visible;
}

// Without a listener every notification is dropped; item defaults to -1 and the position to 0, 0
// for the notifications that carry none.
void MemoryView::Notify(int id, Notification code, int item, int x, int y)
{
    if (listener_) listener_->OnNotify(NotifyInfo{id, code, item, x, y});
}

void MemoryView::MoveFocus(int id)
{
    // Focusing the control that already has the focus raises nothing.
    if (focused_ == id) return;
    const int old = focused_;
    // focused_ changes before any notification, so KillFocus and SetFocus handlers already read
    // the new control from FocusedControl.
    focused_ = id;
    if (old != 0 && HasControl(old)) {
        Notify(old, Notification::KillFocus);
        // A masked edit learns of the focus change after the listener has seen KillFocus.
        if (const auto field = masked_.find(old); field != masked_.end()) field->second->edit.OnKillFocus();
    }
    Notify(id, Notification::SetFocus);
    if (const auto field = masked_.find(id); field != masked_.end()) field->second->edit.OnSetFocus();
}

bool MemoryView::Focus(int id)
{
    // A control whose kind takes no focus is refused with false, not an error.
    if (!TakesFocus(At(id).source->kind) || !CanAct(id)) return false;
    MoveFocus(id);
    return true;
}

bool MemoryView::Click(int id)
{
    // Any kind other than a button, check box or radio button throws here, before the person
    // checks.
    const ControlKind kind = OfKinds(id, {ControlKind::Button, ControlKind::Check, ControlKind::Radio}, "Click").source->kind;
    if (!CanAct(id)) return false;
    MoveFocus(id);
    switch (kind) {
    case ControlKind::Button:
        // OK and Cancel with a listener end in OnOK or OnCancel and raise no Clicked; without a
        // listener they fall through to Clicked.
        if (id == kIdOk && listener_) {
            listener_->OnOK();
            return true;
        }
        if (id == kIdCancel && listener_) {
            listener_->OnCancel();
            return true;
        }
        break;
    case ControlKind::Check: {
        Control& control = At(id);
        // Any state other than checked becomes checked: 2 (indeterminate) goes to 1, 1 goes to 0.
        control.check = control.check == 1 ? 0 : 1;
        break;
    }
    default: {
        // The other buttons of its group (from the nearest control at or before it that
        // starts a group up to the next one) go out.
        const auto index = static_cast<std::size_t>(At(id).source - template_.controls.data());
        for (const std::size_t member : RadioGroupMembers(template_, index)) {
            const int memberId = template_.controls[member].id;
            // Controls with id -1 are not in the control table and are skipped.
            if (memberId != -1) At(memberId).check = 0;
        }
        // The clicked button is checked last, after its group, itself included, has been cleared.
        At(id).check = 1;
        break;
    }
    }
    Notify(id, Notification::Clicked);
    return true;
}

bool MemoryView::Type(int id, std::string_view text)
{
    Control& control =
        OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit, ControlKind::Combo, ControlKind::IpAddress}, "Type");
    const ControlTemplate& source = *control.source;
    if (!CanAct(id)) return false;
    // Read-only edit fields refuse typing, and a drop-down list has no edit field to type into.
    if (IsEditField(source.kind) && control.readOnly) return false;
    if (source.kind == ControlKind::Combo && (source.style & kDropDownList) != 0) return false;
    MoveFocus(id);
    // With a mask each character goes through the control's own handling, which applies no limit
    // or filter here and raises its own EditChange.
    if (source.kind == ControlKind::MaskedEdit && masked_.at(id)->edit.HasMask()) {
        COXMaskedEdit& edit = masked_.at(id)->edit;
        for (char c : text) edit.OnChar(static_cast<unsigned char>(c));
        return true;
    }
    std::string typed;
    for (char c : text) {
        // Characters are filtered before the limit applies: kNumber turns "a1b2" into "12", and
        // with limit 1 that becomes "1".
        if ((source.style & kNumber) != 0 && !std::isdigit(static_cast<unsigned char>(c))) continue;
        if ((source.style & kUpperCase) != 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        typed += c;
    }
    if (control.limit > 0 && static_cast<int>(typed.size()) > control.limit)
        typed.resize(static_cast<std::size_t>(control.limit));
    // An IP control keeps only the parsed fields; its selection is left as it was.
    if (source.kind == ControlKind::IpAddress) {
        control.fields = ParseIpFields(typed);
    } else {
        control.text = typed;
        control.selectionStart = control.selectionEnd = static_cast<int>(typed.size());
    }
    // EditChange is raised even when the typed text equals the old text.
    Notify(id, Notification::EditChange);
    return true;
}

bool MemoryView::CanEditMasked(int id) { return CanAct(id) && !At(id).readOnly; }

bool MemoryView::PressKey(int id, EditKey key, bool withShift)
{
    MaskedField& field = Masked(id, "PressKey");
    if (!CanEditMasked(id)) return false;
    MoveFocus(id);
    // The shift flag holds only while OnKeyDown runs, so the field's behaviour reads it during
    // that call alone.
    field.shift = withShift;
    field.edit.OnKeyDown(key);
    field.shift = false;
    return true;
}

bool MemoryView::Paste(int id, std::string_view text)
{
    MaskedField& field = Masked(id, "Paste");
    if (!CanEditMasked(id)) return false;
    MoveFocus(id);
    // The clipboard is replaced before Ctrl+V so the edit pastes exactly this text; the text stays
    // on the clipboard afterwards.
    clipboard_ = text;
    field.edit.OnChar(0x16);  // Ctrl+V
    return true;
}

bool MemoryView::SelectListRow(int id, int row)
{
    const Control& control = Of(id, ControlKind::ListView, "SelectListRow");
    // Only an existing row can be chosen with the keyboard; -1 is refused.
    if (!CanAct(id) || row < 0 || row >= control.RowCount()) return false;
    MoveFocus(id);
    SelectRow(id, row, true);
    return true;
}

bool MemoryView::ClickListRow(int id, int row)
{
    const Control& control = Of(id, ControlKind::ListView, "ClickListRow");
    // Unlike SelectListRow, row -1 is accepted and clears the selection; ListClick follows even
    // when the row was already selected.
    if (!CanAct(id) || row < -1 || row >= control.RowCount()) return false;
    MoveFocus(id);
    SelectRow(id, row, true);
    Notify(id, Notification::ListClick, row);
    return true;
}

bool MemoryView::DoubleClickListRow(int id, int row)
{
    // When the click is refused no double click is raised.
    if (!ClickListRow(id, row)) return false;
    Notify(id, Notification::ListDoubleClick, row);
    return true;
}

bool MemoryView::RightClickList(int id, int row, int x, int y)
{
    const Control& control = Of(id, ControlKind::ListView, "RightClickList");
    if (!CanAct(id) || row < -1 || row >= control.RowCount()) return false;
    MoveFocus(id);
    Notify(id, Notification::ListRightClick, row, x, y);
    return true;
}

bool MemoryView::ClickTab(int id, int index)
{
    Control& control = Of(id, ControlKind::Tab, "ClickTab");
    // Tabs are clicked without the focus moving; the keyboard path below does move it.
    if (!CanAct(id) || index < 0 || index >= static_cast<int>(control.tabs.size())) return false;
    // The selection changes when the button goes down; the click follows when it goes up.
    if (control.tabSel != index) {
        control.tabSel = index;
        Notify(id, Notification::TabSelChange, index);
    }
    Notify(id, Notification::TabClick, index);
    return true;
}

bool MemoryView::KeyboardSelectTab(int id, int index)
{
    Control& control = Of(id, ControlKind::Tab, "KeyboardSelectTab");
    if (!CanAct(id) || index < 0 || index >= static_cast<int>(control.tabs.size())) return false;
    MoveFocus(id);
    if (control.tabSel != index) {
        control.tabSel = index;
        Notify(id, Notification::TabSelChange, index);
    }
    return true;
}

bool MemoryView::SelectCombo(int id, int index)
{
    Control& control = Of(id, ControlKind::Combo, "SelectCombo");
    if (!CanAct(id) || index < 0 || index >= static_cast<int>(control.items.size())) return false;
    MoveFocus(id);
    // MoveFocus runs listener code, so the items are checked again before selecting;
    // ComboSelChange is raised even when the index was already selected.
    if (index >= static_cast<int>(control.items.size())) return false;  // a focus handler emptied it
    SetComboSel(control, index);
    Notify(id, Notification::ComboSelChange, index);
    return true;
}

bool MemoryView::SelectTreeItem(int id, TreeItem item)
{
    Control& control = Of(id, ControlKind::TreeView, "SelectTreeItem");
    // Handle 0 is the root node and cannot be selected.
    if (!CanAct(id) || item.handle == 0 || control.nodes.count(item.handle) == 0) return false;
    MoveFocus(id);
    // The focus handlers may have deleted the item, so its presence is checked again.
    if (control.treeSelected != item.handle && control.nodes.count(item.handle) != 0) {
        control.treeSelected = item.handle;
        Notify(id, Notification::TreeSelChange, item.handle);
    }
    return true;
}

bool MemoryView::MoveSpin(int id, int delta)
{
    Control& control = Of(id, ControlKind::Spin, "MoveSpin");
    if (!CanAct(id)) return false;
    // SpinPos takes a number typed into the buddy as the starting point: range 0..10, buddy "9",
    // delta 3 gives 10.
    const int position = control.ClampToRange(SpinPos(id) + delta);
    const bool moved = position != control.position;
    control.position = position;
    // The buddy is rewritten even when the position did not move; SpinDelta is raised only when it
    // did, yet the call still returns true at a range end.
    WriteBuddy(control);
    if (moved) Notify(id, Notification::SpinDelta, position);
    return true;
}

bool MemoryView::PressEnter()
{
    if (!windowVisible_ || !listener_) return false;
    // A consumed key reaches neither OnOK nor OnCancel, so the result is false.
    if (listener_->OnPreTranslateKey(Key::Enter, focused_)) return false;
    if (focused_ != 0 && HasControl(focused_)) {
        Control& control = At(focused_);
        const std::uint32_t style = control.source->style;
        if (IsEditField(control.source->kind) && (style & kMultiLine) != 0 && (style & kWantReturn) != 0) {
            if (!control.readOnly) {
                // The line break is the two bytes CR LF, and the caret goes to the end of the
                // text; a read-only edit takes the key without change.
                control.text += "\r\n";
                control.selectionStart = control.selectionEnd = static_cast<int>(control.text.size());
                Notify(focused_, Notification::EditChange);
            }
            return false;
        }
    }
    listener_->OnOK();
    return true;
}

bool MemoryView::PressEscape()
{
    if (!windowVisible_ || !listener_) return false;
    if (listener_->OnPreTranslateKey(Key::Escape, focused_)) return false;
    listener_->OnCancel();
    return true;
}

bool MemoryView::PressClose()
{
    // The close box skips OnPreTranslateKey and goes straight to OnCancel.
    if (!windowVisible_ || !listener_) return false;
    listener_->OnCancel();
    return true;
}

}  // namespace quarn::ui

// The editing behaviour of COXMaskedEdit: what it does with the characters, keys,
// clipboard commands, outside text, focus and clicks its host passes on. Without a mask
// the control behaves as a plain edit control.
#include "controls/masked_edit.h"

#include <algorithm>

namespace quarn {
namespace {

constexpr unsigned char kBackspace = 0x08;
// The control characters of the copy, paste and cut shortcuts (Ctrl+C, Ctrl+V, Ctrl+X).
constexpr unsigned char kCtrlC = 0x03;
constexpr unsigned char kCtrlV = 0x16;
constexpr unsigned char kCtrlX = 0x18;

// A single-line edit takes the clipboard text up to its first line break (or NUL).
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3))); }

}  // namespace

EditSelection COXMaskedEdit::CurrentSelection() const
{
    const EditSelection raw = host_->Selection();
    const int length = static_cast<int>(host_->WindowText().size());
    const int start = std::clamp(std::min(raw.start, raw.end), 0, length);
    const int end = std::clamp(std::max(raw.start, raw.end), 0, length);
    return {start, end};
}

int COXMaskedEdit::NearestInputBefore(int pos) const
{
    for (int i = std::min(pos, GetPositionCount()) - 1; i >= 0; --i) {
        if (positions_[i].IsInputPosition()) return i;
    }
    return -1;
}

int COXMaskedEdit::NearestInputFrom(int pos) const
{
    const int next = NextInputPosition(pos);
    return next < GetPositionCount() ? next : -1;
}

void COXMaskedEdit::OnChar(unsigned char c)
{
    if (!host_) return;
    if (!HasMask()) {
        host_->DefaultChar(c);
        return;
    }
    if (c == kBackspace) {
        Backspace(CurrentSelection());
        return;
    }
    if (c < 0x20) {
        // What the edit control does with these shortcuts: its clipboard commands.
        switch (c) {
        case kCtrlC: OnCopy(); return;
        case kCtrlV: OnPaste(); return;
        case kCtrlX: OnCut(); return;
        default: host_->DefaultChar(c); return;
        }
    }
    TypeCharacter(CurrentSelection(), static_cast<char>(c));
}

// Removes the selection, or the nearest input character before the caret, or (when only
// literals are selected) the nearest input character before the selection.
void COXMaskedEdit::Backspace(EditSelection selection)
{
    if (selection.start != selection.end && RemoveInputs(selection.start, selection.end) > 0) {
        Refresh(selection.start);
        return;
    }
    const int at = NearestInputBefore(selection.start);
    if (at < 0) return;
    RemoveInputs(at, at + 1);
    Refresh(at);
}

// Delete mirrors Backspace rightwards: the selection, or the nearest input character at
// or after the caret, or the nearest one at or after a selection of literals.
void COXMaskedEdit::DeleteForward(EditSelection selection)
{
    int from = selection.start;
    if (selection.start != selection.end) {
        if (RemoveInputs(selection.start, selection.end) > 0) {
            Refresh(selection.start);
            return;
        }
        from = selection.end;
    }
    const int at = NearestInputFrom(from);
    if (at < 0) return;
    RemoveInputs(at, at + 1);
    Refresh(at);
}

void COXMaskedEdit::TypeCharacter(EditSelection selection, char c)
{
    if (selection.start == selection.end) {
        const int caret = selection.start;
        if (!IsInputPositionAt(caret)) {
            OnInvalidInput();
            PlaceCaret(caret);
            return;
        }
        const int at = insertMode_ ? InsertInput(caret, c) : StoreAt(caret, c);
        if (at < 0) {
            OnInvalidInput();
            Refresh(caret);
            return;
        }
        Refresh(at + 1);
        return;
    }
    // A typed character replaces the selection, inserting whatever the mode. A refused
    // character leaves the selected characters in place.
    const std::vector<CMaskData> before = positions_;
    if (RemoveInputs(selection.start, selection.end) == 0) {
        OnInvalidInput();
        PlaceCaret(selection.start);
        return;
    }
    const int at = InsertInput(selection.start, c);
    if (at < 0) {
        positions_ = before;
        OnInvalidInput();
        return;
    }
    Refresh(at + 1);
}

void COXMaskedEdit::OnKeyDown(EditKey key)
{
    if (!host_) return;
    if (!HasMask()) {
        host_->DefaultKeyDown(key);
        return;
    }
    switch (key) {
    case EditKey::Home:
    case EditKey::Right:
    case EditKey::Down:
        host_->DefaultKeyDown(key);
        if (!host_->IsShiftDown()) PlaceCaret(CurrentSelection().start);
        return;
    case EditKey::Left:
    case EditKey::Up:
        host_->DefaultKeyDown(key);
        if (!host_->IsShiftDown()) {
            SetCaret(PreviousInputPosition(CurrentSelection().start));
            host_->ScrollCaretIntoView();
        }
        return;
    case EditKey::Insert: insertMode_ = !insertMode_; return;
    case EditKey::Delete: DeleteForward(CurrentSelection()); return;
    default: host_->DefaultKeyDown(key); return;
    }
}

// Copies the selected window text: with a mask, literals and placeholders included.
void COXMaskedEdit::OnCopy()
{
    if (!host_) return;
    const EditSelection selection = CurrentSelection();
    if (selection.start == selection.end) return;
    host_->SetClipboardText(host_->WindowText().substr(selection.start, selection.end - selection.start));
}

void COXMaskedEdit::OnCut()
{
    if (!host_) return;
    OnCopy();
    OnClear();
}

void COXMaskedEdit::OnClear()
{
    if (!host_) return;
    const EditSelection selection = CurrentSelection();
    if (selection.start == selection.end) return;
    if (!HasMask()) {
        ReplaceSelectionPlain({});
        return;
    }
    RemoveInputs(selection.start, selection.end);
    Refresh(selection.start);
}

// The pasted text goes in place of the selection, between the entered characters before
// and after it, and the whole is read again as input. The mask's own literals are not
// part of what is read, and literals in the pasted text are dropped where the mask has
// them, so a copied address pastes as the same address.
void COXMaskedEdit::OnPaste()
{
    if (!host_) return;
    const std::string clip = FirstLine(host_->ClipboardText());
    if (clip.empty()) return;
    if (!HasMask()) {
        ReplaceSelectionPlain(clip);
        return;
    }
    const EditSelection selection = CurrentSelection();
    const std::string t = InputValues(0, selection.start) + StripLiteralsFrom(selection.start, clip) +
                          InputValues(selection.end, GetPositionCount());
    StoreEntered(WithoutPlaceholders(t));
    Refresh(-1);
    SetCaret(FirstOpenPosition(selection.start));
    host_->ScrollCaretIntoView();
}

// Reads text as if typed from position start on: wherever the walk meets a run of
// literals and the text has exactly that run, the run is skipped in the text.
std::string COXMaskedEdit::StripLiteralsFrom(int start, std::string_view text) const
{
    std::string out;
    const std::string display = GetDisplayText();
    int pos = std::max(start, 0);
    std::size_t read = 0;
    while (read < text.size()) {
        if (pos < GetPositionCount() && !positions_[pos].IsInputPosition()) {
            const int runEnd = LiteralRunEnd(pos);
            const std::string_view run = std::string_view(display).substr(pos, runEnd - pos);
            if (text.substr(read, run.size()) == run) read += run.size();
            pos = runEnd;
            continue;
        }
        out.push_back(text[read++]);
        ++pos;
    }
    return out;
}

int COXMaskedEdit::LiteralRunEnd(int start) const
{
    int end = start;
    while (end < GetPositionCount() && !positions_[end].IsInputPosition()) ++end;
    return end;
}

// Removes the mask's literal runs from a text laid out like the display: each run that
// is followed by an input position goes when the text holds exactly that run at the
// run's index. The scan ends at the text's length.
std::string COXMaskedEdit::RemoveLiteralRuns(std::string_view text) const
{
    std::string out(text);
    const std::string display = GetDisplayText();
    std::size_t removed = 0;
    int pos = 0;
    while (pos < GetPositionCount() && pos < static_cast<int>(text.size())) {
        if (positions_[pos].IsInputPosition()) {
            ++pos;
            continue;
        }
        const int runEnd = LiteralRunEnd(pos);
        if (runEnd < GetPositionCount()) {
            const std::string_view run = std::string_view(display).substr(pos, runEnd - pos);
            const std::size_t at = pos - removed;
            if (std::string_view(out).substr(at, run.size()) == run) {
                out.erase(at, run.size());
                removed += run.size();
            }
        }
        pos = runEnd;
    }
    return out;
}

bool COXMaskedEdit::OnSetText(std::string_view text)
{
    if (!host_ || internalUpdate_ > 0 || !HasMask()) return false;
    // A text set from outside is content, not typing: no EN_CHANGE for it.
    changeNotify_ = false;
    FillFromText(RemoveLiteralRuns(text), 0, true);
    changeNotify_ = true;
    return true;
}

// Tabbing in selects the whole text; the caret goes to the first input position instead.
void COXMaskedEdit::OnSetFocus()
{
    if (!host_ || !HasMask()) return;
    const EditSelection selection = host_->Selection();
    if (selection.start == 0 && selection.end == static_cast<int>(host_->WindowText().size())) PlaceCaret(0);
}

void COXMaskedEdit::OnKillFocus()
{
    if (!host_) return;
    MaskedEditFocusLost record;
    host_->NotifyFocusLost(record);
    if (record.valid == 0 || (record.validate != 0 && !IsContentValid())) {
        host_->TakeFocus();
        OnInvalidInput();
        PlaceCaret(record.caretPosition);
    }
}

// A click into a blank field starts typing at the first input position, wherever it hit.
bool COXMaskedEdit::OnLButtonDown()
{
    if (!host_ || !HasMask()) return false;
    if (host_->HasFocus() || !IsBlank()) return false;
    host_->TakeFocus();
    PlaceCaret(0);
    return true;
}

void COXMaskedEdit::OnInvalidInput()
{
    if (host_) host_->Beep();
}

void COXMaskedEdit::ReplaceSelectionPlain(const std::string& text)
{
    const EditSelection selection = CurrentSelection();
    const std::string current = host_->WindowText();
    SetWindowTextAndNotify(current.substr(0, selection.start) + text + current.substr(selection.end));
    SetCaret(selection.start + static_cast<int>(text.size()));
}

}  // namespace quarn

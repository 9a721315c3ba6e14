// The mask model of COXMaskedEdit: positions, placeholder, and the operations that change
// the entered characters. The message handlers are in masked_edit_behaviour.cpp.
#include "controls/masked_edit.h"

#include <algorithm>

namespace quarn {

COXMaskedEdit::COXMaskedEdit() : COXMaskedEdit(ReadUserLocaleSeparators()) {}

COXMaskedEdit::COXMaskedEdit(const LocaleSeparators& separators) : separators_(separators) {}

void COXMaskedEdit::Attach(MaskedEditHost& host)
{
    host_ = &host;
    if (HasMask()) Refresh(0);
}

void COXMaskedEdit::Detach() { host_ = nullptr; }

void COXMaskedEdit::DefineMask(std::string_view mask)
{
    positions_ = BuildMaskPositions(mask, separators_, placeholder_);
    if (!HasMask() && host_) SetWindowTextAndNotify({});
    Refresh(0);
}

void COXMaskedEdit::SetPlaceholderChar(char c)
{
    const bool refused = c == '\0' || c == '\n' || c == '\r' || c == '\x7f';
    if (!refused) {
        for (CMaskData& position : positions_) {
            if (position.IsInputPosition() && position.Value() == placeholder_) position.SetValue(c);
        }
        placeholder_ = c;
    }
    Refresh(-1);
}

std::string COXMaskedEdit::GetEnteredText() const
{
    if (!HasMask()) return host_ ? host_->WindowText() : std::string();
    std::string entered;
    for (const CMaskData& position : positions_) {
        if (position.IsInputPosition()) entered.push_back(position.Value());
    }
    return entered;
}

std::string COXMaskedEdit::GetDisplayText() const
{
    std::string display;
    display.reserve(positions_.size());
    for (const CMaskData& position : positions_) display.push_back(position.Value());
    return display;
}

bool COXMaskedEdit::FillFromText(std::string_view text, int startIndex, bool raw)
{
    std::string s = EnteredPrefix(startIndex);
    s += raw ? std::string(text) : WithoutPlaceholders(text);
    if (!HasMask()) {
        // A plain edit: the text simply becomes the window text.
        if (host_) SetWindowTextAndNotify(s);
        Refresh(0);
        return true;
    }
    const bool accepted = StoreEntered(s);
    Refresh(0);
    return accepted;
}

// Walks the input positions with a read pointer into s. A refused character is skipped.
// When s runs out, this position and all later ones become empty: keeping the old value
// of a position whose new character was refused would mix old and new entries.
bool COXMaskedEdit::StoreEntered(std::string_view s)
{
    bool accepted = true;
    std::size_t read = 0;
    for (CMaskData& position : positions_) {
        if (!position.IsInputPosition()) continue;
        char value = placeholder_;
        while (read < s.size()) {
            const char c = s[read++];
            if (c == placeholder_) break;
            if (position.Accepts(c)) {
                value = position.Converted(c);
                break;
            }
            accepted = false;
        }
        position.SetValue(value);
    }
    return accepted;
}

std::string COXMaskedEdit::EnteredPrefix(int startIndex) const
{
    const std::string entered = GetEnteredText();
    const auto length = static_cast<std::size_t>(std::clamp(startIndex, 0, static_cast<int>(entered.size())));
    return entered.substr(0, length);
}

std::string COXMaskedEdit::WithoutPlaceholders(std::string_view text) const
{
    std::string out;
    for (char c : text) {
        if (c != placeholder_) out.push_back(c);
    }
    return out;
}

int COXMaskedEdit::FirstOpenPosition(int from) const
{
    for (int i = std::max(from, 0); i < GetPositionCount(); ++i) {
        if (positions_[i].IsInputPosition() && positions_[i].Value() == placeholder_) return i;
    }
    return GetPositionCount();
}

bool COXMaskedEdit::IsBlank() const
{
    if (!HasMask()) return !host_ || host_->WindowText().empty();
    return std::all_of(positions_.begin(), positions_.end(), [this](const CMaskData& position) {
        return !position.IsInputPosition() || position.Value() == placeholder_;
    });
}

int COXMaskedEdit::NextInputPosition(int from) const
{
    const int count = GetPositionCount();
    if (from >= count) return from;
    for (int i = std::max(from, 0); i < count; ++i) {
        if (positions_[i].IsInputPosition()) return i;
    }
    return count;
}

int COXMaskedEdit::PreviousInputPosition(int from) const
{
    const int p = std::max(from, 0);
    if (p >= GetPositionCount() || positions_[p].IsInputPosition()) return p;
    for (int i = p - 1; i >= 0; --i) {
        if (positions_[i].IsInputPosition()) return i + 1;
    }
    return NextInputPosition(from);
}

bool COXMaskedEdit::IsInputPositionAt(int index) const
{
    if (!HasMask()) return true;
    if (index < 0 || index >= GetPositionCount()) return false;
    return positions_[index].IsInputPosition();
}

int COXMaskedEdit::RemoveRange(int start, int end)
{
    const int removed = RemoveInputs(start, end);
    Refresh(0);
    return removed;
}

int COXMaskedEdit::RemoveInputs(int start, int end)
{
    const int count = GetPositionCount();
    start = std::clamp(start, 0, count);
    end = std::clamp(end, start, count);
    int inRange = 0;
    for (int i = start; i < end; ++i) {
        if (positions_[i].IsInputPosition()) ++inRange;
    }
    if (inRange > 0) StoreEntered(InputValues(0, start) + InputValues(end, count));
    return inRange;
}

std::string COXMaskedEdit::InputValues(int from, int to) const
{
    std::string values;
    for (int i = std::max(from, 0); i < std::min(to, GetPositionCount()); ++i) {
        if (positions_[i].IsInputPosition()) values.push_back(positions_[i].Value());
    }
    return values;
}

int COXMaskedEdit::InsertAt(int pos, char c)
{
    const int at = InsertInput(pos, c);
    Refresh(0);
    return at;
}

// Everything from the insertion point moves one input position right; the last entered
// character falls off. If any character does not fit where it lands, nothing changes.
int COXMaskedEdit::InsertInput(int pos, char c)
{
    std::string s;
    int at = -1;
    for (int i = 0; i < GetPositionCount(); ++i) {
        if (!positions_[i].IsInputPosition()) continue;
        if (at < 0 && i >= pos) {
            s.push_back(c);
            at = i;
        }
        s.push_back(positions_[i].Value());
    }
    if (at < 0) return -1;
    const std::vector<CMaskData> before = positions_;
    if (!StoreEntered(s)) {
        positions_ = before;
        return -1;
    }
    return at;
}

// The window shows the change at once; the caret stays where it is.
int COXMaskedEdit::ReplaceAt(int pos, char c)
{
    const int at = StoreAt(pos, c);
    if (at >= 0) Refresh(-1);
    return at;
}

int COXMaskedEdit::StoreAt(int pos, char c)
{
    if (pos < 0 || pos >= GetPositionCount() || !positions_[pos].IsInputPosition()) return pos;
    CMaskData& position = positions_[pos];
    if (c == placeholder_) {
        position.SetValue(c);
    } else if (position.Accepts(c)) {
        position.SetValue(position.Converted(c));
    } else {
        return -1;
    }
    return pos;
}

// Without a mask there is nothing to show from the positions: the window keeps its text.
void COXMaskedEdit::Refresh(int caretFrom)
{
    if (!host_) return;
    if (HasMask()) SetWindowTextAndNotify(GetDisplayText());
    if (caretFrom >= 0) PlaceCaret(caretFrom);
}

void COXMaskedEdit::PlaceCaret(int from)
{
    if (!host_) return;
    SetCaret(NextInputPosition(from));
    host_->ScrollCaretIntoView();
}

void COXMaskedEdit::SetCaret(int pos)
{
    const int length = static_cast<int>(host_->WindowText().size());
    const int caret = std::clamp(pos, 0, length);
    host_->SetSelection(caret, caret);
}

// The control's own text changes, announced only when the text really changed.
void COXMaskedEdit::SetWindowTextAndNotify(const std::string& text)
{
    if (host_->WindowText() == text) return;
    ++internalUpdate_;
    host_->SetWindowText(text);
    --internalUpdate_;
    NotifyTextChanged();
}

void COXMaskedEdit::NotifyTextChanged()
{
    host_->NotifyUpdate();
    if (changeNotify_) host_->NotifyChange();
}

}  // namespace quarn

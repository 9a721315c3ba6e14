#pragma once
// What the masked edit needs from the window that carries it: a single-line edit control
// of some toolkit (a Qt line edit, or an in-memory one in tests). The control's behaviour
// runs on top of it; the host passes its events to COXMaskedEdit's On... handlers and
// gives COXMaskedEdit these services.

#include <string>

namespace quarn {

// A selection in character indices, start <= end; start == end is the caret.
struct EditSelection {
    int start = 0;
    int end = 0;
};

// The keys the control treats on their own; every other key is Other.
enum class EditKey { Home, End, Left, Right, Up, Down, Insert, Delete, Other };

// The notify code sent to the parent when the control loses the focus.
inline constexpr int kMaskedEditFocusLostCode = 0x8136;

// The record carried by that notification, after the standard header (window, id, code).
// The parent may change it; the control reads it back.
struct MaskedEditFocusLost {
    int valid = 1;
    int validate = 1;
    int caretPosition = 0;
};

class MaskedEditHost {
public:
    virtual ~MaskedEditHost() = default;

    // The window text, read and written as is: writing it does not come back to
    // COXMaskedEdit::OnSetText and raises no notification of its own.
    virtual std::string WindowText() const = 0;
    virtual void SetWindowText(const std::string& text) = 0;

    // The selection; SetSelection(start, end) anchors at start and puts the caret at end.
    virtual EditSelection Selection() const = 0;
    virtual void SetSelection(int start, int end) = 0;
    virtual void ScrollCaretIntoView() = 0;

    virtual bool HasFocus() const = 0;
    // Takes the focus; the host then calls OnSetFocus as for any focus gain.
    virtual void TakeFocus() = 0;
    virtual bool IsShiftDown() const = 0;

    // The exclamation beep.
    virtual void Beep() = 0;

    // Text on the clipboard; empty when there is none.
    virtual std::string ClipboardText() const = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // EN_UPDATE and EN_CHANGE to the parent dialog.
    virtual void NotifyUpdate() = 0;
    virtual void NotifyChange() = 0;
    // The focus-loss notification (kMaskedEditFocusLostCode) to the parent dialog.
    virtual void NotifyFocusLost(MaskedEditFocusLost& record) = 0;

    // The edit control's own handling of a character or a key, for what the mask leaves
    // to it. Keys: Home/End move to the ends, Left/Up and Right/Down one character, all
    // extending the selection while Shift is held.
    virtual void DefaultChar(unsigned char c) = 0;
    virtual void DefaultKeyDown(EditKey key) = 0;
};

}  // namespace quarn

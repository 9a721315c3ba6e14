/*
 * FakeEditHost stands in for the window of a COXMaskedEdit, so tests can drive the edit without
 * any real window. Bind attaches it; the person-side helpers then call the edit's handlers
 * (OnChar, OnKeyDown, OnSetFocus, OnKillFocus, OnSetText), and the overrides answer the edit's
 * queries from the public fields while counting beeps and notifications. Input the edit hands back
 * for default handling is logged and applied the way a plain edit would apply it. Bind must come
 * before any helper, because each helper dereferences the edit pointer, which starts out null.
 */
#pragma once
// An in-memory single-line edit that carries a COXMaskedEdit in tests: text, anchor and
// caret, focus, Shift, clipboard, and a record of beeps and notifications.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/masked_edit.h"

namespace quarn::testing {

class FakeEditHost : public MaskedEditHost {
public:
    std::string text;
    // anchor and caret are the two ends of the selection in either order: Selection reports them
    // sorted, and Clamp keeps both within 0..text size.
    int anchor = 0;
    int caret = 0;
    bool focused = false;
    bool shift = false;
    std::string clipboard;

    int beeps = 0;
    int updates = 0;
    int changes = 0;
    std::vector<MaskedEditFocusLost> focusLost;
    // Runs after the record has been copied into focusLost, so the log keeps what the edit sent
    // even if this callback changes the record.
    std::function<void(MaskedEditFocusLost&)> answerFocusLost;
    std::vector<unsigned char> defaultChars;
    std::vector<EditKey> defaultKeys;

    void Bind(COXMaskedEdit& edit)
    {
        edit_ = &edit;
        edit.Attach(*this);
    }

    // ---- what a person does ----
    void Type(std::string_view chars)
    {
        for (char c : chars) edit_->OnChar(static_cast<unsigned char>(c));
    }
    void Press(EditKey key, bool withShift = false)
    {
        // Shift is held only for this one OnKeyDown call, so IsShiftDown reports it only while the
        // edit handles that key.
        shift = withShift;
        edit_->OnKeyDown(key);
        shift = false;
    }
    void Select(int start, int end)
    {
        anchor = start;
        caret = end;
        Clamp();
    }
    void PutCaret(int pos) { Select(pos, pos); }
    // Another control took the focus.
    void LoseFocus()
    {
        focused = false;
        edit_->OnKillFocus();
    }
    // Tabbing in: the edit control selects its whole text, then the control reacts.
    void TabIn()
    {
        focused = true;
        Select(0, static_cast<int>(text.size()));
        edit_->OnSetFocus();
    }
    // A dialog sets the text; the edit control takes what the mask leaves to it.
    void SetTextFromOutside(std::string_view t)
    {
        // A true return means the edit took the text itself, and the host's text is left alone;
        // otherwise the text is stored as a plain edit would store it, with one update and one
        // change counted.
        if (edit_->OnSetText(t)) return;
        text = std::string(t);
        Clamp();
        ++updates;
        ++changes;
    }
    void ResetCounters() { beeps = updates = changes = 0; }

    // ---- MaskedEditHost ----
    std::string WindowText() const override { return text; }
    void SetWindowText(const std::string& t) override
    {
        text = t;
        Clamp();
    }
    EditSelection Selection() const override { return {std::min(anchor, caret), std::max(anchor, caret)}; }
    void SetSelection(int start, int end) override
    {
        anchor = start;
        caret = end;
        Clamp();
    }
    void ScrollCaretIntoView() override {}
    bool HasFocus() const override { return focused; }
    void TakeFocus() override
    {
        // OnSetFocus is raised only when focus is gained, so repeated TakeFocus calls do not
        // re-enter the edit.
        if (focused) return;
        focused = true;
        edit_->OnSetFocus();
    }
    bool IsShiftDown() const override { return shift; }
    void Beep() override { ++beeps; }
    std::string ClipboardText() const override { return clipboard; }
    void SetClipboardText(const std::string& t) override { clipboard = t; }
    void NotifyUpdate() override { ++updates; }
    void NotifyChange() override { ++changes; }
    void NotifyFocusLost(MaskedEditFocusLost& record) override
    {
        focusLost.push_back(record);
        if (answerFocusLost) answerFocusLost(record);
    }

    // A plain edit: printable characters replace the selection; the rest is ignored.
    void DefaultChar(unsigned char c) override
    {
        defaultChars.push_back(c);
        // Control characters are logged but change nothing. Example: with text "ab" and selection
        // 0..1, typing 'x' gives "xb" with the caret at 1.
        if (c < 0x20) return;
        const EditSelection s = Selection();
        text = text.substr(0, s.start) + static_cast<char>(c) + text.substr(s.end);
        PutCaret(s.start + 1);
        ++updates;
        ++changes;
    }
    void DefaultKeyDown(EditKey key) override
    {
        defaultKeys.push_back(key);
        const int length = static_cast<int>(text.size());
        switch (key) {
        case EditKey::Home: caret = 0; break;
        case EditKey::End: caret = length; break;
        case EditKey::Left:
        case EditKey::Up: caret = std::max(caret - 1, 0); break;
        case EditKey::Right:
        case EditKey::Down: caret = std::min(caret + 1, length); break;
        // Keys other than these six are only logged.
        default: return;
        }
        // Without Shift the anchor follows the caret and the selection collapses; with Shift the
        // anchor stays put and the selection grows.
        if (!shift) anchor = caret;
    }

private:
    void Clamp()
    {
        const int length = static_cast<int>(text.size());
        anchor = std::clamp(anchor, 0, length);
        caret = std::clamp(caret, 0, length);
    }

    COXMaskedEdit* edit_ = nullptr;
};

}  // namespace quarn::testing

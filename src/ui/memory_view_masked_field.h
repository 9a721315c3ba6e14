#pragma once
// Inside the in-memory view: the window of a masked edit, shared by the view's program
// side (memory_view.cpp) and its driving like a person (memory_view_driving.cpp).

#include "controls/masked_edit.h"
#include "ui/memory_view.h"

#include <algorithm>

namespace quarn::ui {

inline bool IsEditField(ControlKind kind) { return kind == ControlKind::Edit || kind == ControlKind::MaskedEdit; }

// Raised while the program (not a person) changes a masked edit.
class MemoryViewQuiet {
public:
    explicit MemoryViewQuiet(int& depth) : depth_(depth) { ++depth_; }
    ~MemoryViewQuiet() { --depth_; }
    MemoryViewQuiet(const MemoryViewQuiet&) = delete;
    MemoryViewQuiet& operator=(const MemoryViewQuiet&) = delete;

private:
    int& depth_;
};

// The window of a masked edit: the control's text and selection in the view, the view's
// focus, clipboard and beep count. The selection keeps its anchor and caret (Shift with
// the arrow keys moves the caret end); the view's control holds it in order.
class MemoryView::MaskedField final : public MaskedEditHost {
public:
    MaskedField(MemoryView& view, int id) : edit(MaskedEditSeparators()), view_(view), id_(id) { edit.Attach(*this); }
    ~MaskedField() override { edit.Detach(); }
    MaskedField(const MaskedField&) = delete;
    MaskedField& operator=(const MaskedField&) = delete;

    COXMaskedEdit edit;
    bool shift = false;

    std::string WindowText() const override { return Field().text; }
    void SetWindowText(const std::string& text) override
    {
        Field().text = text;
        Sync();
        Store(anchor_, caret_);
    }
    EditSelection Selection() const override
    {
        const Control& field = Field();
        return {field.selectionStart, field.selectionEnd};
    }
    void SetSelection(int start, int end) override { Store(start, end); }
    void ScrollCaretIntoView() override {}
    bool HasFocus() const override { return view_.focused_ == id_; }
    void TakeFocus() override { view_.MoveFocus(id_); }
    bool IsShiftDown() const override { return shift; }
    void Beep() override { ++view_.beeps_; }
    std::string ClipboardText() const override { return view_.clipboard_; }
    void SetClipboardText(const std::string& text) override { view_.clipboard_ = text; }
    void NotifyUpdate() override {}
    void NotifyChange() override
    {
        if (view_.quiet_ == 0) view_.Notify(id_, Notification::EditChange);
    }
    // No dialog answers the focus-loss record: leaving the field is never refused.
    void NotifyFocusLost(MaskedEditFocusLost&) override {}

    // A plain edit: printable characters replace the selection; control characters are
    // refused with a beep.
    void DefaultChar(unsigned char c) override
    {
        if (c < 0x20) {
            Beep();
            return;
        }
        Control& field = Field();
        const EditSelection selection = Selection();
        field.text = field.text.substr(0, static_cast<std::size_t>(selection.start)) + static_cast<char>(c) +
                     field.text.substr(static_cast<std::size_t>(selection.end));
        Store(selection.start + 1, selection.start + 1);
        NotifyChange();
    }
    void DefaultKeyDown(EditKey key) override
    {
        Sync();
        const int length = static_cast<int>(Field().text.size());
        int caret = caret_;
        switch (key) {
        case EditKey::Home: caret = 0; break;
        case EditKey::End: caret = length; break;
        case EditKey::Left:
        case EditKey::Up: caret = std::max(caret - 1, 0); break;
        case EditKey::Right:
        case EditKey::Down: caret = std::min(caret + 1, length); break;
        default: return;
        }
        Store(shift ? anchor_ : caret, caret);
    }

private:
    Control& Field() const { return view_.At(id_); }
    // The view's selection was set from elsewhere (SetSelection, SetText): take it.
    void Sync()
    {
        const Control& field = Field();
        if (std::min(anchor_, caret_) != field.selectionStart || std::max(anchor_, caret_) != field.selectionEnd) {
            anchor_ = field.selectionStart;
            caret_ = field.selectionEnd;
        }
    }
    void Store(int anchor, int caret)
    {
        Control& field = Field();
        const int length = static_cast<int>(field.text.size());
        anchor_ = std::clamp(anchor, 0, length);
        caret_ = std::clamp(caret, 0, length);
        field.selectionStart = std::min(anchor_, caret_);
        field.selectionEnd = std::max(anchor_, caret_);
    }

    MemoryView& view_;
    int id_;
    int anchor_ = 0;
    int caret_ = 0;
};

}  // namespace quarn::ui

#pragma once
// MaskedLineEdit: the masked address edit as a Qt line edit. It carries a COXMaskedEdit
// and is its window: every key, clipboard command, focus change and click goes to the
// control's behaviour, which decides what the field shows and where the caret goes.
// Nothing reaches the line edit's own editing: undo and redo, drag and drop and the
// selection paste of the middle button are off, since they would bypass the mask.
//
// The field's characters are 8-bit: each byte of the window text is shown as the
// Latin-1 character of that code, so character indices are byte indices. A typed
// character without a Latin-1 code is refused with the beep. Clipboard text is read the
// same way; characters without a Latin-1 code are left out.

#include "controls/locale_separators.h"
#include "controls/masked_edit.h"

#include <QLineEdit>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMenu;

namespace quarn::qt {

class MaskedLineEdit : public QLineEdit, private MaskedEditHost {
    Q_OBJECT
public:
    // The separators of the user's locale (or those put in place for tests, see
    // ui::SetMaskedEditSeparators).
    explicit MaskedLineEdit(QWidget* parent = nullptr);
    MaskedLineEdit(const LocaleSeparators& separators, QWidget* parent);
    ~MaskedLineEdit() override;

    // The control: mask, placeholder, entered text, positions.
    COXMaskedEdit& Edit() { return edit_; }
    const COXMaskedEdit& Edit() const { return edit_; }

    // The window text as bytes.
    std::string WindowText() const override;
    // A text set from outside (dialog data exchange): the control reads it; without a
    // mask the field shows it as it is.
    void SetTextFromOutside(std::string_view bytes);

    // The beep of refused input; QApplication::beep unless a handler is set.
    void SetBeepHandler(std::function<void()> handler) { beepHandler_ = std::move(handler); }

    // The context menu: Cut, Copy, Paste, Delete and Select All, each through the
    // control. The caller owns the menu.
    QMenu* CreateEditMenu();

signals:
    // EN_CHANGE: the control changed the text for a person's action.
    void edited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // MaskedEditHost
    void SetWindowText(const std::string& text) override;
    EditSelection Selection() const override;
    void SetSelection(int start, int end) override;
    void ScrollCaretIntoView() override {}
    bool HasFocus() const override;
    void TakeFocus() override;
    bool IsShiftDown() const override;
    void Beep() override;
    std::string ClipboardText() const override;
    void SetClipboardText(const std::string& text) override;
    void NotifyUpdate() override {}
    void NotifyChange() override { emit edited(); }
    void NotifyFocusLost(MaskedEditFocusLost&) override {}
    void DefaultChar(unsigned char c) override;
    void DefaultKeyDown(EditKey key) override;

    // A typed character: its Latin-1 code to the control, or refused.
    void TypeCharacter(QChar c);

    COXMaskedEdit edit_;
    std::function<void()> beepHandler_;
    // The modifiers of the key being handled; outside a key event the keyboard's.
    std::optional<Qt::KeyboardModifiers> keyModifiers_;
    // The focus came with a mouse press that has not been handled yet: for that press
    // the field did not have the focus.
    bool focusFromPress_ = false;
};

}  // namespace quarn::qt

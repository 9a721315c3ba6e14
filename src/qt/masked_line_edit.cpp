/*
 * A QLineEdit that hands its input to a masked-edit logic object, edit_, and serves as that
 * object's host. Key, character, clipboard, focus and mouse events are forwarded to edit_; edit_
 * calls back through the MaskedEditHost methods to read and set the text and selection, take the
 * focus, beep and use the clipboard. Text is one byte per character, read as Latin-1: typed
 * characters above 0xFF go to OnInvalidInput, and clipboard characters above 0xFF are dropped.
 * keyModifiers_ holds the modifiers of the key being handled, and focusFromPress_ marks focus
 * gained by a mouse press until the press has been handled.
 */
#include "qt/masked_line_edit.h"

#include "ui/view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace quarn::qt {
namespace {

// Backspace reaches edit_ as this character through OnChar, not as a key.
constexpr unsigned char kBackspace = 0x08;

// fromLatin1 maps each byte to the code point of the same value, the reverse of the low-byte
// masking in WindowText.
QString FromLatin1(std::string_view bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }

}  // namespace

MaskedLineEdit::MaskedLineEdit(QWidget* parent) : MaskedLineEdit(ui::MaskedEditSeparators(), parent) {}

MaskedLineEdit::MaskedLineEdit(const LocaleSeparators& separators, QWidget* parent) : QLineEdit(parent), edit_(separators)
{
    // With drag and drop off, text can enter only through the key, paste and set-text paths below,
    // all of which go to edit_.
    setDragEnabled(false);
    setAcceptDrops(false);
    // Attached once the line edit is built, and detached in the destructor while the widget still
    // exists.
    edit_.Attach(*this);
}

MaskedLineEdit::~MaskedLineEdit() { edit_.Detach(); }

std::string MaskedLineEdit::WindowText() const
{
    const QString shown = text();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(shown.size()));
    // Each character keeps only the low 8 bits of its code.
    for (QChar c : shown) bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
    return bytes;
}

void MaskedLineEdit::SetTextFromOutside(std::string_view bytes)
{
    // When OnSetText reports that edit_ took the text itself, the plain setText is skipped.
    if (edit_.OnSetText(bytes)) return;
    setText(FromLatin1(bytes));
}

// ---- MaskedEditHost --------------------------------------------------------------------

// Setting the text keeps the selection where it was (as far as the new text reaches):
// the control places the caret itself when it wants it elsewhere.
void MaskedLineEdit::SetWindowText(const std::string& text)
{
    const EditSelection before = Selection();
    // The anchor is the end opposite the caret: a selection of 2 to 5 with the caret at 2 gives
    // anchor 5 and caret 2, and SetSelection(5, 2) selects backwards so the caret comes back to 2.
    const int anchor = hasSelectedText() && cursorPosition() == before.start ? before.end : before.start;
    const int caret = cursorPosition();
    setText(FromLatin1(text));
    SetSelection(anchor, caret);
}

EditSelection MaskedLineEdit::Selection() const
{
    if (!hasSelectedText()) return {cursorPosition(), cursorPosition()};
    const int start = selectionStart();
    // The end is worked out from the length of the selected text.
    return {start, start + static_cast<int>(selectedText().size())};
}

void MaskedLineEdit::SetSelection(int start, int end)
{
    const int length = static_cast<int>(text().size());
    // Both ends are clamped, so a selection past the end of a shorter new text falls to its end.
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start == end) {
        deselect();
        setCursorPosition(end);
        return;
    }
    setSelection(start, end - start);  // the caret ends at end
}

// While focusFromPress_ is set, the focus does not count: edit_'s OnLButtonDown, called during the
// press that brought the focus, sees a field that did not have it yet.
bool MaskedLineEdit::HasFocus() const { return hasFocus() && !focusFromPress_; }

void MaskedLineEdit::TakeFocus()
{
    // setFocus is skipped when the focus is already here, so no extra focus events are sent; the
    // press flag is cleared either way.
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    focusFromPress_ = false;
}

bool MaskedLineEdit::IsShiftDown() const
{
    // During keyPressEvent the modifiers of that event; otherwise the application's current
    // modifiers.
    const Qt::KeyboardModifiers modifiers = keyModifiers_ ? *keyModifiers_ : QGuiApplication::keyboardModifiers();
    return modifiers.testFlag(Qt::ShiftModifier);
}

void MaskedLineEdit::Beep()
{
    // A handler that has been set replaces the system beep.
    if (beepHandler_) beepHandler_();
    else QApplication::beep();
}

std::string MaskedLineEdit::ClipboardText() const
{
    std::string bytes;
    for (QChar c : QGuiApplication::clipboard()->text()) {
        // Characters above 0xFF are dropped, not replaced: "a€b" gives "ab".
        if (c.unicode() <= 0xFF) bytes.push_back(static_cast<char>(c.unicode()));
    }
    return bytes;
}

void MaskedLineEdit::SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(FromLatin1(text)); }

// What an edit control without a mask does with a character: a printable one replaces
// the selection; a control character has no use here and is refused with the beep.
void MaskedLineEdit::DefaultChar(unsigned char c)
{
    if (c < 0x20) {
        Beep();
        return;
    }
    // The byte becomes the Latin-1 character of the same code, inserted over any selection.
    insert(QString(QChar(static_cast<char16_t>(c))));
    NotifyChange();
}

void MaskedLineEdit::DefaultKeyDown(EditKey key)
{
    const bool mark = IsShiftDown();
    // Up and Down move like Left and Right; Insert, Delete and any other key do nothing here.
    switch (key) {
    case EditKey::Home: home(mark); break;
    case EditKey::End: end(mark); break;
    case EditKey::Left:
    case EditKey::Up: cursorBackward(mark, 1); break;
    case EditKey::Right:
    case EditKey::Down: cursorForward(mark, 1); break;
    default: break;
    }
}

// ---- events ------------------------------------------------------------------------------

void MaskedLineEdit::TypeCharacter(QChar c)
{
    // Characters outside Latin-1 never reach OnChar.
    if (c.unicode() > 0xFF) {
        edit_.OnInvalidInput();
        return;
    }
    edit_.OnChar(static_cast<unsigned char>(c.unicode()));
}

void MaskedLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Read-only input goes to QLineEdit unchanged.
    if (isReadOnly()) {
        // Moving and copying only; the line edit changes nothing while read-only.
        QLineEdit::keyPressEvent(event);
        return;
    }
    keyModifiers_ = event->modifiers();
    // Reset clears keyModifiers_ on every return below, so IsShiftDown falls back to the
    // application's modifiers outside a key press.
    struct Reset {
        std::optional<Qt::KeyboardModifiers>& modifiers;
        ~Reset() { modifiers.reset(); }
    } reset{keyModifiers_};
    // Accepted up front; only the cases that ignore it below hand the key on to the parent dialog.
    event->accept();

    // The shortcuts are matched before the key switch and the typed text, so a Ctrl combination
    // never reaches OnChar as a control character.
    if (event->matches(QKeySequence::Copy)) {
        edit_.OnCopy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        edit_.OnCut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        edit_.OnPaste();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // Undo and Redo are swallowed: nothing happens.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) return;

    switch (event->key()) {
    case Qt::Key_Home: edit_.OnKeyDown(EditKey::Home); return;
    case Qt::Key_End: edit_.OnKeyDown(EditKey::End); return;
    case Qt::Key_Left: edit_.OnKeyDown(EditKey::Left); return;
    case Qt::Key_Right: edit_.OnKeyDown(EditKey::Right); return;
    case Qt::Key_Up: edit_.OnKeyDown(EditKey::Up); return;
    case Qt::Key_Down: edit_.OnKeyDown(EditKey::Down); return;
    case Qt::Key_Insert: edit_.OnKeyDown(EditKey::Insert); return;
    case Qt::Key_Delete: edit_.OnKeyDown(EditKey::Delete); return;
    case Qt::Key_Backspace: edit_.OnChar(kBackspace); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // For the dialog.
        event->ignore();
        return;
    default: break;
    }

    const QString typed = event->text();
    if (typed.isEmpty()) {
        // A key without a character (function keys, a lone modifier): for the dialog.
        event->ignore();
        return;
    }
    // A text of several characters is typed one character at a time, each judged on its own.
    for (QChar c : typed) TypeCharacter(c);
}

// Text composed by an input method arrives as if typed.
void MaskedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    // Only the committed string is used; preedit text is not shown while it is being composed.
    for (QChar c : event->commitString()) TypeCharacter(c);
    event->accept();
}

void MaskedLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Only focus gained by a mouse press sets the flag; tabbing or a focus set in code clears it.
    focusFromPress_ = event->reason() == Qt::MouseFocusReason;
    edit_.OnSetFocus();
}

void MaskedLineEdit::focusOutEvent(QFocusEvent* event)
{
    // Cleared before the base handler and OnKillFocus run, so neither can see a stale press flag.
    focusFromPress_ = false;
    QLineEdit::focusOutEvent(event);
    edit_.OnKillFocus();
}

// A click into a blank field that did not have the focus starts typing at the first
// input position, wherever it hit.
void MaskedLineEdit::mousePressEvent(QMouseEvent* event)
{
    // OnLButtonDown is called only for the left button, and before the flag is cleared, so
    // HasFocus still reports false inside it for a press that brought the focus.
    const bool handled = event->button() == Qt::LeftButton && edit_.OnLButtonDown();
    focusFromPress_ = false;
    // Middle-button presses and releases are accepted and dropped, so no selection paste reaches
    // the text past edit_.
    if (event->button() == Qt::MiddleButton) {
        event->accept();  // no selection paste
        return;
    }
    if (handled) {
        event->accept();
        return;
    }
    // Presses that edit_ does not take go to QLineEdit for caret placement and selection.
    QLineEdit::mousePressEvent(event);
}

void MaskedLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

QMenu* MaskedLineEdit::CreateEditMenu()
{
    // Parented to the line edit; contextMenuEvent has it deleted once it closes.
    auto* menu = new QMenu(this);
    const bool writable = !isReadOnly();
    const bool selected = hasSelectedText();
    // Each action gets an object name and an enabled state, and is connected with the menu as
    // context, so the connection ends with the menu.
    const auto add = [menu](const QString& name, const QString& text, bool enabled, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, handler);
        return action;
    };
    add(QStringLiteral("cut"), tr("Cu&t"), writable && selected, [this] { edit_.OnCut(); });
    add(QStringLiteral("copy"), tr("&Copy"), selected, [this] { edit_.OnCopy(); });
    add(QStringLiteral("paste"), tr("&Paste"), writable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { edit_.OnPaste(); });
    // Delete clears the selection through edit_, so the mask decides what is left.
    add(QStringLiteral("delete"), tr("&Delete"), writable && selected, [this] { edit_.OnClear(); });
    menu->addSeparator();
    add(QStringLiteral("selectAll"), tr("Select &All"), !text().isEmpty(), [this] { selectAll(); });
    return menu;
}

void MaskedLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateEditMenu();
    // The menu frees itself when closed, and popup returns at once without waiting for a choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

}  // namespace quarn::qt

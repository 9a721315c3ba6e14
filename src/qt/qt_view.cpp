/*
 * Builds a dialog's Qt widgets from its template and implements the View interface over them.
 * Build makes one Control per template entry and gives each a widget by kind. LinkControls then
 * wires radio groups, label buddies, accessible names and spin placement. An EventRelay filter on
 * every widget routes keys and focus changes. Calls into the listener go through Raise, CallOk and
 * CallCancel inside a Dispatch, whose end runs the after-dispatch hook; changes made by the
 * program run inside Suppress, so the widget signals they cause raise no notification. Each
 * Control keeps the exact bytes it was given beside what its widget shows, so a text the user has
 * not touched comes back byte for byte.
 */
#include "qt/qt_view.h"

#include "qt/masked_line_edit.h"
#include "qt/painted_icons.h"
#include "qt/qt_text.h"
#include "qt/widgets.h"
#include "ui/control_rules.h"
#include "ui/platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>

namespace quarn::qt {

using ui::Align;
using ui::ControlKind;
using ui::ControlTemplate;
using ui::Notification;

namespace {

using ui::KindName;
using ui::LessNoCase;
using ui::ParseIpFields;
using ui::ParseNumber;
using ui::TakesFocus;

// Item data roles that keep the exact bytes beside what is shown.
constexpr int kBytesRole = Qt::UserRole;
// Tree items keep here the handle that TreeInsert gave them; the selection handler and
// TreeChildren read it back.
constexpr int kHandleRole = Qt::UserRole + 1;
// A tree item's image index, kept on the item so that RefreshTreeImages can give it a new icon
// when the image list changes.
constexpr int kImageRole = Qt::UserRole + 2;

// The size of the images in list and tree views, in device-independent pixels.
constexpr int kSmallIcon = 16;
// The application icon of an icon control.
constexpr int kLargeIcon = 32;
// The size of the desktop's fixed-pitch font where a list asks for the stock one.
constexpr double kStockFixedPointSize = 9;

// Controls a person enters data into; they take their accessible name from the label
// before them.
bool IsLabelled(ControlKind kind)
{
    // LinkControls gives these kinds the accessible name of a Static control only when that label
    // comes directly before them in template order.
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::MaskedEdit:
    case ControlKind::Combo:
    case ControlKind::IpAddress:
    case ControlKind::ListView:
    case ControlKind::TreeView:
    case ControlKind::Tab: return true;
    default: return false;
    }
}

Qt::Alignment ToQt(Align align)
{
    // Only the horizontal part is returned; callers add Qt::AlignVCenter or Qt::AlignTop
    // themselves.
    switch (align) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

Qt::Alignment TextAlignment(std::uint32_t style)
{
    // kCentered is tested before kAlignRight, so a style with both bits centres the text.
    if (style & ui::kCentered) return Qt::AlignHCenter;
    if (style & ui::kAlignRight) return Qt::AlignRight;
    return Qt::AlignLeft;
}

bool HasMnemonic(const QString& text)
{
    // A "&&" pair is skipped as a whole. The loop stops one short of the end, so a trailing "&" is
    // no mnemonic: "&File" gives true, while "A&&B" and "Save&" give false.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) return true;
            ++i;
        }
    }
    return false;
}

QByteArray AsByteArray(std::string_view bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// The bytes role holds a QByteArray; the explicit size keeps any zero bytes inside the text.
std::string AsString(const QVariant& data)
{
    const QByteArray bytes = data.toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Only the exact value "1" turns this on. LinkControls then puts each control's id into the
// accessible descriptions of its widget and focus widget.
bool ControlIdsWanted() { return qEnvironmentVariable("QUARN_A11Y_IDS") == QLatin1String("1"); }

// Keys pressed while a key event is being delivered once more after the dialog had its
// look at it: the second delivery must not reach any dialog again.
int g_redelivering = 0;

// Typing into an edit: digits only (kNumber), capitals (kUpperCase), and no more bytes
// than the limit; a text that is already longer (set by the program) may still shrink.
class EditValidator final : public QValidator {
public:
    // accepted_ starts from the edit's text and follows every change, whether typed or set.
    // validate therefore compares the byte count against the last text the edit really held.
    EditValidator(QLineEdit* edit, std::uint32_t style, std::function<int()> limit)
        : QValidator(edit), style_(style), limit_(std::move(limit)), accepted_(edit->text())
    {
        // textChanged fires only after an input has been accepted, so accepted_ is the base for
        // the next validate call.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
    }

    // The program sets a text: typing is judged against it from now on.
    void Accept(const QString& text) { accepted_ = text; }

    // Upper-casing rewrites input in place before the checks, so a lower-case letter typed into a
    // kUpperCase edit is counted, and shown, as its capital.
    State validate(QString& input, int&) const override
    {
        if (style_ & ui::kUpperCase) input = input.toUpper();
        if (style_ & ui::kNumber) {
            for (QChar c : input) {
                // Any character that is not an ASCII digit refuses the whole input, including a
                // sign or a blank.
                if (c.unicode() < '0' || c.unicode() > '9') return Invalid;
            }
        }
        // The limit is read anew on each call, so SetLimitText applies from the next key on; zero
        // means no limit. Example with limit 5 and a program text of 8 bytes: deleting one
        // character gives 7 bytes, which is over 5 but not over 8, so it is accepted; typing one
        // more gives 9, which is refused.
        const int limit = limit_();
        if (limit > 0) {
            // Bytes are counted in UTF-8, so a character outside ASCII uses two to four bytes of
            // the limit.
            const auto bytes = static_cast<int>(ToBytes(input).size());
            if (bytes > limit && bytes > static_cast<int>(ToBytes(accepted_).size())) return Invalid;
        }
        return Acceptable;
    }

private:
    std::uint32_t style_;
    std::function<int()> limit_;
    QString accepted_;
};

// A list view that reports clicks as the reference toolkit's list view does: a left click after
// the button goes up (the row is selected when it goes down), a double click once, and a
// right click without changing the selection.
class ListTable final : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Each callback is skipped while it is empty; BuildListView sets all four.
    std::function<void(QMouseEvent*)> onLeftPress, onLeftRelease, onDoubleClick, onRightRelease;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // A right press only takes the focus and is swallowed, so the base class never changes the
        // selection for it.
        if (event->button() == Qt::RightButton) {
            setFocus(Qt::MouseFocusReason);
            event->accept();
            return;
        }
        // This runs before the base class selects the row. BuildListView uses it to clear the flag
        // that hides the click after a double click.
        if (event->button() == Qt::LeftButton && onLeftPress) onLeftPress(event);
        QTableWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The right release is the only report of a right click; contextMenuEvent below swallows
        // Qt's own context-menu request.
        if (event->button() == Qt::RightButton) {
            event->accept();
            if (onRightRelease) onRightRelease(event);
            return;
        }
        QTableWidget::mouseReleaseEvent(event);
        // Called after the base class, so the selection already reflects the click when the
        // listener hears of it.
        if (event->button() == Qt::LeftButton && onLeftRelease) onLeftRelease(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Double clicks of the other buttons are swallowed, so they neither select nor report
        // anything.
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        QTableWidget::mouseDoubleClickEvent(event);
        if (onDoubleClick) onDoubleClick(event);
    }
    // Accepting the event keeps Qt's context-menu request from travelling up to the parent
    // widgets.
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
};

// The application icon of an icon control, drawn at the size of a large icon.
class IconWidget final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Only the application icon is drawn, at the top-left corner; BuildIcon fixes the widget's
        // size to match.
        QPainter painter(this);
        AppIcon().paint(&painter, QRect(0, 0, kLargeIcon, kLargeIcon));
    }
};

}  // namespace

// Filters the events of every widget of the view: keys before the controls see them, and
// focus changes.
class QtView::EventRelay final : public QObject {
public:
    // InstallFilters puts one relay on the root and every widget below it. The relay is also the
    // context object of every signal connection the builders make, so resetting it in the
    // destructor cuts all of them at once.
    explicit EventRelay(QtView& view) : view_(view) {}
    // Returning true from FilterEvent stops the event; returning false lets the widget have it.
    bool eventFilter(QObject* watched, QEvent* event) override { return view_.FilterEvent(watched, event); }

private:
    QtView& view_;
};

// Changes made through the View interface raise no notification.
class QtView::Suppress {
public:
    // The counter nests, so an inner Suppress does not end an outer one. Raise, ButtonClicked and
    // the signal handlers that test suppress_ stay silent while it is above zero.
    explicit Suppress(QtView& view) : view_(view) { ++view_.suppress_; }
    ~Suppress() { --view_.suppress_; }
    Suppress(const Suppress&) = delete;
    Suppress& operator=(const Suppress&) = delete;

private:
    QtView& view_;
};

// One call into the listener.
class QtView::Dispatch {
public:
    // dispatchDepth_ counts nested listener calls. The destructor runs AfterDispatch after every
    // call, nested or not, and also when the listener throws, because it is a destructor.
    explicit Dispatch(QtView& view) : view_(view) { ++view_.dispatchDepth_; }
    ~Dispatch()
    {
        --view_.dispatchDepth_;
        view_.AfterDispatch();
    }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

private:
    QtView& view_;
};

// =======================================================================================
// Building

QtView::QtView(const ui::DialogTemplate& dialogTemplate, Language language, QWidget* parent, Placement placement)
    : parent_(parent),
      template_(dialogTemplate),
      language_(language),
      placement_(placement),
      font_(DialogFont(dialogTemplate, language)),
      units_(ComputeBaseUnits(font_)),
      relay_(std::make_unique<EventRelay>(*this)),
      controls_("QtView", template_.id),
      caption_(template_.caption.In(language))
{
    // Build reads font_, units_ and caption_, which are all set in the initialiser list before the
    // body runs.
    Build();
}

QtView::~QtView()
{
    // Clearing the listener and the hook first means nothing that happens while the widgets are
    // torn down can reach the dialog.
    listener_ = nullptr;
    afterDispatch_ = nullptr;
    // The relay is both the event filter and the context of every connection, so after this no
    // handler of this view runs.
    relay_.reset();  // no signal or event reaches this view any more
    // Every control widget, and the radio button groups, are children of the root, so this one
    // delete removes them all.
    delete root_.data();
}

void QtView::Build()
{
    // A child view is a page inside another dialog's control: it is only sized. Otherwise it is a
    // fixed-size dialog window with its own title, buttons and icon.
    const bool child = placement_ == Placement::Child;
    root_ = new DialogWidget(parent_, child);
    root_->setObjectName(QStringLiteral("dialog%1").arg(template_.id));
    root_->setProperty("templateId", template_.id);
    root_->setFont(font_);
    // Template sizes are in dialog units; the base units computed from the dialog's font turn them
    // into pixels.
    const QSize size = DialogSizeToPixels(template_.width, template_.height, units_);
    if (child) {
        root_->resize(size);
    } else {
        // CustomizeWindowHint drops the default decorations, so only the hints added below appear.
        // kNoCaption leaves no title bar at all, and the close button comes only with kSystemMenu.
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
        if (!(template_.style & ui::kNoCaption)) {
            flags |= Qt::WindowTitleHint;
            if (template_.style & ui::kSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (template_.style & ui::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
        }
        root_->setWindowFlags(flags);
        root_->setFixedSize(size);
        root_->setWindowTitle(DisplayText(caption_));
        root_->setWindowIcon(AppIcon());
    }
    // Closing the window asks for OnCancel, the same call that Escape makes; without a listener
    // the close does nothing here.
    root_->SetCloseHandler([this] {
        if (!listener_) return;
        CallCancel();
    });
    // Painting calls the listener directly, outside any Dispatch, so no after-dispatch hook
    // follows it.
    root_->SetPaintHandler([this] {
        if (listener_) listener_->OnPaint();
    });
    // A system-menu command also bypasses Dispatch, so the hook is called here by hand after the
    // listener.
    root_->SetSystemCommandHandler([this](int commandId) {
        if (listener_) listener_->OnSysCommand(commandId);
        if (afterDispatch_) afterDispatch_();
    });

    // All controls are added before any widget is built, so LinkControls and the builders can look
    // ahead to later controls by index. The signal handlers also capture these indices, not
    // references.
    controls_.Reserve(template_.controls.size());
    for (const ControlTemplate& source : template_.controls) {
        Control control;
        control.FromTemplate(source);
        // The template text is stored in the dialog's language; the builders show it and keep the
        // bytes.
        control.text = source.text.In(language_);
        controls_.Add(std::move(control));
    }
    for (std::size_t i = 0; i < controls_.Size(); ++i) {
        Control& control = controls_[i];
        BuildControl(control);
        const int id = control.source->id;
        // The id is put on the widget both as object name and as the controlId property, so it can
        // be found from outside by either.
        control.widget->setObjectName(QString::number(id));
        control.widget->setProperty("controlId", id);
        // Tab controls and IP address fields have already set an inner widget to take the focus;
        // every other kind focuses its own widget.
        if (!control.focusWidget) control.focusWidget = control.widget;
        if (!control.enabled) control.widget->setEnabled(false);
        if (!control.visible) control.widget->hide();
        // Only the outer widget of each control is mapped; ControlIdOf walks up from inner widgets
        // until it meets one of these.
        byWidget_[control.widget] = i;
    }
    // The filters are installed last, so they also cover inner widgets that the builders created,
    // such as a combo box's field and the four field edits of an IP address.
    LinkControls();
    InstallFilters(root_);
}

void QtView::BuildControl(Control& control)
{
    // geometry is passed by reference: the icon, combo and animation builders change it, and it is
    // applied after the builder returns.
    QRect geometry = ToPixels(control.source->rect);
    const std::size_t index = controls_.IndexOf(control);
    switch (control.source->kind) {
    case ControlKind::Static: BuildLabel(control, index, geometry); break;
    case ControlKind::Icon: BuildIcon(control, index, geometry); break;
    case ControlKind::Button: BuildButton(control, index, geometry); break;
    case ControlKind::Check: BuildCheck(control, index, geometry); break;
    case ControlKind::Radio: BuildRadio(control, index, geometry); break;
    case ControlKind::GroupBox: BuildGroupBox(control, index, geometry); break;
    case ControlKind::Edit:
    case ControlKind::MaskedEdit: BuildEdit(control, index, geometry); break;
    case ControlKind::Combo: BuildCombo(control, index, geometry); break;
    case ControlKind::ListView: BuildListView(control, index, geometry); break;
    case ControlKind::TreeView: BuildTreeView(control, index, geometry); break;
    case ControlKind::Tab: BuildTab(control, index, geometry); break;
    case ControlKind::Spin: BuildSpin(control, index, geometry); break;
    case ControlKind::IpAddress: BuildIpAddress(control, index, geometry); break;
    case ControlKind::Animation: BuildAnimation(control, index, geometry); break;
    }
    control.widget->setGeometry(geometry);
}

void QtView::BuildLabel(Control& control, std::size_t /*index*/, QRect& /*geometry*/)
{
    // The label gets no text here; LinkControls sets it once it knows whether a buddy exists for
    // the mnemonic. Plain text keeps a "<" from being read as markup.
    const std::uint32_t style = control.source->style;
    QWidget* parent = root_;
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(TextAlignment(style) | Qt::AlignTop);
    if (style & ui::kBorder) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    control.label = label;
    control.widget = label;
}

void QtView::BuildIcon(Control& control, std::size_t /*index*/, QRect& geometry)
{
    QWidget* parent = root_;
    auto* icon = new IconWidget(parent);
    // An icon control is always 32 by 32 pixels, whatever size its template gives.
    geometry.setSize(QSize(kLargeIcon, kLargeIcon));
    control.widget = icon;
}

void QtView::BuildButton(Control& control, std::size_t index, QRect& /*geometry*/)
{
    const std::uint32_t style = control.source->style;
    QWidget* parent = root_;
    auto* button = new QPushButton(DisplayText(control.text), parent);
    // With auto-default off, focusing a button does not make it the default. Enter is handled in
    // HandleKey, which calls OnOK whichever button has the focus.
    button->setAutoDefault(false);
    button->setDefault((style & ui::kDefaultButton) != 0);
    // The handler captures the index, not the Control, and looks the control up at click time.
    QObject::connect(button, &QPushButton::clicked, relay_.get(), [this, index] { ButtonClicked(controls_[index]); });
    control.button = button;
    control.widget = button;
}

void QtView::BuildCheck(Control& control, std::size_t index, QRect& /*geometry*/)
{
    QWidget* parent = root_;
    auto* check = new QCheckBox(DisplayText(control.text), parent);
    // clicked is emitted only for user clicks, not for setChecked, so SetCheck raises no Clicked
    // notification.
    QObject::connect(check, &QCheckBox::clicked, relay_.get(), [this, index] { ButtonClicked(controls_[index]); });
    control.button = check;
    control.widget = check;
}

void QtView::BuildRadio(Control& control, std::size_t index, QRect& /*geometry*/)
{
    QWidget* parent = root_;
    auto* radio = new QRadioButton(DisplayText(control.text), parent);
    // Auto-exclusion is off: the QButtonGroup made in LinkControls and ButtonClicked keep one
    // button of a group checked.
    radio->setAutoExclusive(false);
    QObject::connect(radio, &QRadioButton::clicked, relay_.get(), [this, index] { ButtonClicked(controls_[index]); });
    control.button = radio;
    control.widget = radio;
}

void QtView::BuildGroupBox(Control& control, std::size_t /*index*/, QRect& /*geometry*/)
{
    const std::uint32_t style = control.source->style;
    QWidget* parent = root_;
    auto* group = new QGroupBox(DisplayText(control.text), parent);
    group->setAlignment(style & ui::kCentered ? Qt::AlignHCenter : Qt::AlignLeft);
    // The group box never takes the focus and lets mouse clicks pass through to whatever lies
    // beneath it.
    group->setFocusPolicy(Qt::NoFocus);
    // A frame only: the controls inside it are its siblings and get the mouse.
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
    control.group = group;
    control.widget = group;
}

void QtView::BuildEdit(Control& control, std::size_t index, QRect& /*geometry*/)
{
    const ControlTemplate& source = *control.source;
    const std::uint32_t style = control.source->style;
    QWidget* parent = root_;
    if (source.kind == ControlKind::Edit && (style & ui::kMultiLine)) {
        auto* plain = new QPlainTextEdit(parent);
        plain->setReadOnly(control.readOnly);
        // Undo is off, and Tab moves the focus out instead of typing a tab character.
        plain->setUndoRedoEnabled(false);
        plain->setTabChangesFocus(true);
        // kHScroll means no wrapping at all, so long lines scroll sideways; otherwise lines wrap
        // at the widget's width.
        plain->setLineWrapMode(style & ui::kHScroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        plain->setVerticalScrollBarPolicy(style & ui::kVScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        plain->setHorizontalScrollBarPolicy(style & ui::kHScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        control.plain = plain;
        control.widget = plain;
        // The initial text is set before the connection exists, so it raises nothing and leaves
        // userChanged false.
        SetPlainText(control, control.text);
        // textChanged fires for text set by the program too, hence the suppress_ test. userChanged
        // tells GetText to read the widget rather than the stored bytes.
        QObject::connect(plain, &QPlainTextEdit::textChanged, relay_.get(), [this, index] {
            if (suppress_ > 0) return;
            Control& edit = controls_[index];
            edit.userChanged = true;
            Raise(edit.source->id, Notification::EditChange);
        });
        return;
    }
    if (source.kind == ControlKind::MaskedEdit) {
        // The control decides what the field shows; the EN_CHANGE of its behaviour is
        // the edit change.
        auto* masked = new MaskedLineEdit(parent);
        // MaskedLineEdit doubles as the control's line pointer, so SetReadOnly and ScrollToEnd
        // reach it through that pointer like a plain line edit.
        masked->setReadOnly(control.readOnly);
        control.masked = masked;
        control.line = masked;
        control.widget = masked;
        masked->SetTextFromOutside(control.text);
        QObject::connect(masked, &MaskedLineEdit::edited, relay_.get(),
                         [this, index] { Raise(controls_[index].source->id, Notification::EditChange); });
        return;
    }
    auto* line = new QLineEdit(parent);
    line->setReadOnly(control.readOnly);
    line->setAlignment(TextAlignment(style) | Qt::AlignVCenter);
    if (style & ui::kPassword) line->setEchoMode(QLineEdit::Password);
    // The lambda reads controls_[index].limit at each validation, so the limit can change after
    // the edit has been built.
    line->setValidator(new EditValidator(line, style, [this, index] { return controls_[index].limit; }));
    control.line = line;
    control.widget = line;
    // textEdited, unlike textChanged, fires only for typing, so this handler needs no suppress_
    // test.
    SetLineText(control, control.text);
    QObject::connect(line, &QLineEdit::textEdited, relay_.get(),
                     [this, index] { Raise(controls_[index].source->id, Notification::EditChange); });
}

void QtView::BuildCombo(Control& control, std::size_t index, QRect& geometry)
{
    const std::uint32_t style = control.source->style;
    QWidget* parent = root_;
    auto* combo = new QComboBox(parent);
    control.combo = combo;
    control.widget = combo;
    // kDropDownList gives a fixed list with no field: control.line stays null, and GetText returns
    // the bytes of the selected item.
    const bool editable = (style & ui::kDropDownList) == 0;
    if (editable) {
        combo->setEditable(true);
        // NoInsert keeps Enter from adding the typed text as a new item, and there is no completer
        // to change what is typed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        control.line = combo->lineEdit();
        control.line->setValidator(new EditValidator(control.line, style, [this, index] { return controls_[index].limit; }));
        QObject::connect(control.line, &QLineEdit::textEdited, relay_.get(),
                         [this, index] { Raise(controls_[index].source->id, Notification::EditChange); });
    }
    // The template's text holds the initial items, one a line; the field starts empty.
    const std::string items = control.text;
    // From here on control.text holds the bytes of the field, which starts empty.
    control.text.clear();
    for (const std::string_view item : ui::TemplateComboItems(items)) AddComboItem(control, item);
    {
        Suppress quiet(*this);
        // No item is current at the start, as the combo boxes of the reference toolkit have none.
        combo->setCurrentIndex(-1);
        if (control.line) SetLineText(control, "");
    }
    // activated comes only from the user. In an editable box the field then takes the item's exact
    // bytes, and shown takes the field's text, so GetText returns the item's bytes unchanged
    // rather than re-encoding what the field shows.
    QObject::connect(combo, &QComboBox::activated, relay_.get(), [this, index](int item) {
        Control& box = controls_[index];
        if (box.line && item >= 0) {
            box.text = AsString(box.combo->itemData(item, kBytesRole));
            box.shown = box.line->text();
        }
        Raise(box.source->id, Notification::ComboSelChange, item);
    });
    // The template's height includes the dropped list; the closed box is as high as
    // its font needs.
    const int closed = combo->sizeHint().height();
    // Example: a template height of 100 pixels, a closed box of 24 and a font 16 pixels high give
    // items of 18 pixels and (100 - 24) / 18 = 4 visible items; the control itself shrinks to 24
    // pixels.
    const int itemHeight = QFontMetrics(font_).height() + 2;
    combo->setMaxVisibleItems(std::max(1, (geometry.height() - closed) / std::max(1, itemHeight)));
    geometry.setHeight(closed);
}

void QtView::BuildListView(Control& control, std::size_t index, QRect& /*geometry*/)
{
    const std::uint32_t style = control.source->style;
    QWidget* parent = root_;
    // The table starts with no rows and no columns; ListInsertColumn and ListInsertItem add them.
    auto* table = new ListTable(0, 0, parent);
    table->verticalHeader()->hide();
    QHeaderView* header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    // Header sections are clickable unless kNoSortHeader is set.
    header->setSectionsClickable((style & ui::kNoSortHeader) == 0);
    header->setStretchLastSection(false);
    // A minimum of zero lets a column of width zero exist; ListInsertColumn hides such columns.
    header->setMinimumSectionSize(0);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(style & ui::kSingleSelection ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    // With tab navigation off, Tab leaves the list instead of moving between cells.
    table->setTabKeyNavigation(false);
    table->setCornerButtonEnabled(false);
    table->setIconSize(QSize(kSmallIcon, kSmallIcon));
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->verticalHeader()->setMinimumSectionSize(0);
    // Example: a font 13 pixels high gives rows max(13, 16) + 4 = 20 pixels high.
    table->verticalHeader()->setDefaultSectionSize(std::max(QFontMetrics(font_).height(), kSmallIcon) + 4);
    // A selected row arrives as one index per cell, so the set reports each row once, in ascending
    // order. Rows that lose the selection raise nothing.
    QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, relay_.get(),
                     [this, index](const QItemSelection& selected, const QItemSelection&) {
                         std::set<int> rows;
                         for (const QModelIndex& cell : selected.indexes()) rows.insert(cell.row());
                         ListRowsSelected(controls_[index], std::vector<int>(rows.begin(), rows.end()));
                     });
    // rowAt gives -1 when the pointer is below the last row, and that -1 reaches the listener as
    // the item.
    auto rowAt = [table](QMouseEvent* event) { return table->rowAt(event->position().toPoint().y()); };
    table->onLeftPress = [this, index](QMouseEvent*) { controls_[index].suppressNextClick = false; };
    // Qt sends press, release, double-click and release for a double click. The second press
    // arrives as the double click, so the flag set there survives until the final release, which
    // is then swallowed instead of being reported as a click.
    table->onLeftRelease = [this, index, rowAt](QMouseEvent* event) {
        Control& list = controls_[index];
        if (list.suppressNextClick) {
            list.suppressNextClick = false;
            return;
        }
        ListMouse(list, Notification::ListClick, rowAt(event), event->globalPosition().toPoint());
    };
    table->onDoubleClick = [this, index, rowAt](QMouseEvent* event) {
        Control& list = controls_[index];
        list.suppressNextClick = true;
        ListMouse(list, Notification::ListDoubleClick, rowAt(event), event->globalPosition().toPoint());
    };
    // The position is global, so the listener can open a popup menu right at the pointer.
    table->onRightRelease = [this, index, rowAt](QMouseEvent* event) {
        ListMouse(controls_[index], Notification::ListRightClick, rowAt(event), event->globalPosition().toPoint());
    };
    control.table = table;
    control.widget = table;
}

void QtView::BuildTreeView(Control& control, std::size_t index, QRect& /*geometry*/)
{
    const std::uint32_t style = control.source->style;
    QWidget* parent = root_;
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // kTreeLines turns on the expand decorations of top-level items.
    tree->setRootIsDecorated((style & ui::kTreeLines) != 0);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(QSize(kSmallIcon, kSmallIcon));
    tree->setUniformRowHeights(true);
    // The handle is 0 when nothing is selected. treeSelected is updated even while suppressed, so
    // a selection made by the program is not later reported as a change. Losing the selection
    // raises nothing.
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, relay_.get(), [this, index] {
        Control& view = controls_[index];
        const QList<QTreeWidgetItem*> selected = view.tree->selectedItems();
        const int handle = selected.isEmpty() ? 0 : selected.front()->data(0, kHandleRole).toInt();
        const bool changed = handle != view.treeSelected;
        view.treeSelected = handle;
        if (changed && handle != 0) Raise(view.source->id, Notification::TreeSelChange, handle);
    });
    control.tree = tree;
    control.widget = tree;
}

void QtView::BuildTab(Control& control, std::size_t index, QRect& /*geometry*/)
{
    QWidget* parent = root_;
    auto* host = new TabHost(parent);
    // A change made by the user clears tabNoSelection, so TabCurSel reports the tab again after a
    // TabSetCurSel(-1).
    QObject::connect(host->Strip(), &QTabBar::currentChanged, relay_.get(), [this, index](int tab) {
        if (suppress_ > 0) return;
        Control& control = controls_[index];
        control.tabNoSelection = false;
        Raise(control.source->id, Notification::TabSelChange, tab);
    });
    // Every click on a tab raises TabClick, including a click on the tab that is already current,
    // which raises no TabSelChange.
    QObject::connect(host->Strip(), &TabStrip::tabClicked, relay_.get(),
                     [this, index](int tab) { Raise(controls_[index].source->id, Notification::TabClick, tab); });
    control.tab = host;
    control.widget = host;
    // The strip, not the host, takes the focus, so label buddies and FocusFirstControl aim at it.
    control.focusWidget = host->Strip();
}

void QtView::BuildSpin(Control& control, std::size_t index, QRect& /*geometry*/)
{
    QWidget* parent = root_;
    auto* arrows = new SpinArrows(parent);
    // PlaceSpin takes the focus away once a buddy is set; from then on the arrow keys in the buddy
    // move the spin through HandleKey.
    arrows->setFocusPolicy(Qt::StrongFocus);  // until it has a buddy
    QObject::connect(arrows, &SpinArrows::stepped, relay_.get(),
                     [this, index](int direction) { SpinStep(controls_[index], direction); });
    control.spin = arrows;
    control.widget = arrows;
}

void QtView::BuildIpAddress(Control& control, std::size_t index, QRect& /*geometry*/)
{
    QWidget* parent = root_;
    auto* ip = new IpAddressField(parent);
    // The field keeps the address itself; GetText builds the dotted text from it, so no bytes are
    // stored here.
    control.text.clear();
    QObject::connect(ip, &IpAddressField::edited, relay_.get(),
                     [this, index] { Raise(controls_[index].source->id, Notification::EditChange); });
    control.ip = ip;
    control.widget = ip;
    // The first of the four field edits takes the focus when the control is focused.
    control.focusWidget = ip->FieldEdit(0);
}

void QtView::BuildAnimation(Control& control, std::size_t /*index*/, QRect& geometry)
{
    const std::uint32_t style = control.source->style;
    QWidget* parent = root_;
    const bool centered = (style & ui::kCentered) != 0;
    auto* animation = new AnimationWidget(parent, centered);
    // Without centring the control takes the size of its clip.
    if (!centered) geometry.setSize(QSize(AnimationWidget::kClipSize, AnimationWidget::kClipSize));
    control.animation = animation;
    control.widget = animation;
}

void QtView::LinkControls()
{
    const bool ids = ControlIdsWanted();
    // Radio groups: a group runs from a control marked kGroupStart to the next one.
    std::map<int, QButtonGroup*> groups;
    // RadioGroupStart gives the index of the first control of the radio's group, and that index is
    // the map key. Example: with kGroupStart on controls 3 and 7, the radios at 3 to 6 share one
    // group and the radios from 7 on share another.
    for (std::size_t i = 0; i < controls_.Size(); ++i) {
        Control& control = controls_[i];
        if (control.source->kind != ControlKind::Radio) continue;
        const int group = static_cast<int>(ui::RadioGroupStart(template_, i));
        QButtonGroup*& buttons = groups[group];
        if (!buttons) {
            // The button group is parented to the root, so it is deleted with the view.
            buttons = new QButtonGroup(root_);
            buttons->setExclusive(true);
        }
        buttons->addButton(control.button);
        control.radioGroup = buttons;
        control.radioGroupIndex = group;
    }

    for (std::size_t i = 0; i < controls_.Size(); ++i) {
        Control& control = controls_[i];
        const ControlKind kind = control.source->kind;
        if (kind == ControlKind::Static) {
            // A label's mnemonic moves the focus to the next control that takes it.
            const QString text = DisplayText(control.text);
            // The buddy is the next control in template order that takes the focus, whatever its
            // distance. Without one the mnemonic is stripped, so "&Host:" shows as "Host:" with
            // nothing underlined; with an edit after it, Alt+H focuses that edit.
            QWidget* buddy = nullptr;
            for (std::size_t next = i + 1; next < controls_.Size() && !buddy; ++next) {
                if (TakesFocus(controls_[next].source->kind)) buddy = controls_[next].focusWidget;
            }
            control.label->setBuddy(HasMnemonic(text) ? buddy : nullptr);
            control.label->setText(HasMnemonic(text) && buddy ? text : WithoutMnemonics(text));
            // shown records what the label shows, mnemonic marks included when a buddy exists.
            control.shown = control.label->text();
        }
        if (kind == ControlKind::Button || kind == ControlKind::Check || kind == ControlKind::Radio) {
            control.widget->setAccessibleName(AccessibleLabel(DisplayText(control.text)));
        }
        // A label lends its name only to the control directly after it. An empty name, for example
        // from a label of blanks, is not set.
        if (IsLabelled(kind) && i > 0 && controls_[i - 1].source->kind == ControlKind::Static) {
            const QString name = AccessibleLabel(DisplayText(controls_[i - 1].text));
            if (!name.isEmpty()) {
                control.widget->setAccessibleName(name);
                control.focusWidget->setAccessibleName(name);
                if (control.ip) {
                    // Each field edit is named after the label with its number appended, so
                    // "Address" gives "Address 1" to "Address 4".
                    for (int field = 0; field < 4; ++field) {
                        control.ip->FieldEdit(field)->setAccessibleName(QStringLiteral("%1 %2").arg(name).arg(field + 1));
                    }
                }
            }
        }
        // AutoBuddyId picks the buddy from the template, 0 when there is none; only spins with a
        // buddy are placed.
        if (kind == ControlKind::Spin && (control.buddy = ui::AutoBuddyId(template_, i)) != 0) PlaceSpin(control);
        // Lowering the group box keeps the controls inside its frame above it.
        if (kind == ControlKind::GroupBox) control.widget->lower();
        if (ids) {
            control.widget->setAccessibleDescription(QString::number(control.source->id));
            control.focusWidget->setAccessibleDescription(QString::number(control.source->id));
        }
    }
}

// A spin whose buddy is set sits at the buddy's right edge when it is marked kAlignRight
// (the buddy gives up the room); otherwise it keeps its own rectangle.
void QtView::PlaceSpin(Control& spin)
{
    // A spin with a buddy never takes the focus itself. Example with kAlignRight: a buddy at x 10
    // and 100 pixels wide, and a spin of template width 0 with a scroll bar extent of 16, leaves
    // the buddy 84 wide and puts the spin at x 94, 16 wide.
    spin.spin->setFocusPolicy(spin.buddy != 0 ? Qt::NoFocus : Qt::StrongFocus);
    if (spin.buddy == 0 || !(spin.source->style & ui::kAlignRight)) return;
    Control& buddy = At(spin.buddy);
    const QRect own = ToPixels(buddy.source->rect);
    const int templateWidth = ToPixels(spin.source->rect).width();
    const int width = templateWidth > 0 ? templateWidth : spin.spin->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    buddy.widget->setGeometry(own.x(), own.y(), std::max(0, own.width() - width), own.height());
    spin.spin->setGeometry(own.x() + own.width() - width, own.y(), width, own.height());
    // A spin has no label of its own, so it borrows its buddy's accessible name unless it already
    // has one.
    if (spin.spin->accessibleName().isEmpty()) spin.spin->setAccessibleName(buddy.widget->accessibleName());
}

void QtView::InstallFilters(QWidget* widget)
{
    widget->installEventFilter(relay_.get());
    // findChildren searches the whole subtree, but only the widgets that exist now get the filter.
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(relay_.get());
}

// =======================================================================================
// Qt side

QWidget* QtView::Widget() const { return root_; }

// An unknown id gives null here instead of going further.
QWidget* QtView::ControlWidget(int id) const { return controls_.Has(id) ? controls_.At(id).widget : nullptr; }

std::vector<std::pair<const ControlTemplate*, QWidget*>> QtView::Controls() const
{
    std::vector<std::pair<const ControlTemplate*, QWidget*>> all;
    for (const Control& control : controls_) all.emplace_back(control.source, control.widget);
    return all;
}

QWidget* QtView::PageParent(int hostId) const
{
    const Control& host = At(hostId);
    // A tab host lays out its own pages; any other host takes the page as a plain child.
    return host.tab ? static_cast<QWidget*>(host.tab) : host.widget;
}

void QtView::AttachPage(int hostId, QWidget* page)
{
    Control& host = At(hostId);
    page->setParent(PageParent(hostId));
    // A page in a control that is not a tab control covers it from the top-left corner.
    if (host.tab) host.tab->AddPage(page);
    else page->move(0, 0);
}

void QtView::FocusFirstControl()
{
    // A focus-in delivered while setFocus runs raises no SetFocus notification, since it happens
    // inside Suppress.
    Suppress quiet(*this);
    for (Control& control : controls_) {
        if (!TakesFocus(control.source->kind) || !control.enabled || !control.visible) continue;
        // This skips, among others, a spin that has a buddy, whose focus policy PlaceSpin set to
        // NoFocus.
        if (control.focusWidget->focusPolicy() == Qt::NoFocus) continue;
        control.focusWidget->setFocus(Qt::TabFocusReason);
        return;
    }
}

// =======================================================================================
// Lookup

bool QtView::HasControl(int id) const { return controls_.Has(id); }

// =======================================================================================
// Notifications, keys and focus

void QtView::Raise(int id, Notification code, int item, int x, int y)
{
    // Controls with the id -1 never report anything; many labels carry that id.
    if (!listener_ || suppress_ > 0 || id == -1) return;
    Dispatch dispatch(*this);
    listener_->OnNotify(ui::NotifyInfo{id, code, item, x, y});
}

void QtView::CallOk()
{
    if (!listener_) return;
    Dispatch dispatch(*this);
    listener_->OnOK();
}

void QtView::CallCancel()
{
    if (!listener_) return;
    Dispatch dispatch(*this);
    listener_->OnCancel();
}

void QtView::AfterDispatch()
{
    if (afterDispatch_) afterDispatch_();
}

void QtView::ButtonClicked(Control& control)
{
    if (suppress_ > 0) return;
    const int id = control.source->id;
    switch (control.source->kind) {
    // OK and Cancel go to OnOK and OnCancel only when a listener exists, and then raise no Clicked
    // notification; without a listener they fall through to Raise, which drops it anyway.
    case ControlKind::Button:
        // The reference toolkit's dialogs route the OK and Cancel buttons to OnOK and OnCancel.
        if (id == ui::kIdOk && listener_) {
            CallOk();
            return;
        }
        if (id == ui::kIdCancel && listener_) {
            CallCancel();
            return;
        }
        break;
    case ControlKind::Radio: {
        // A click checks this button and unchecks the others of its group.
        Suppress quiet(*this);
        // Exclusivity is switched off so that the other buttons can be unchecked one by one, then
        // switched back on. The whole step runs under Suppress, so it raises nothing until the
        // Clicked below.
        control.radioGroup->setExclusive(false);
        for (Control& other : controls_) {
            if (other.radioGroup == control.radioGroup && &other != &control) other.button->setChecked(false);
        }
        control.button->setChecked(true);
        control.radioGroup->setExclusive(true);
        break;
    }
    default: break;
    }
    Raise(id, Notification::Clicked);
}

bool QtView::HandleKey(QKeyEvent* event)
{
    if (!listener_) return false;
    ui::Key key = ui::Key::Other;
    // Only Enter, Return and Escape get a Key value of their own; every other key reaches
    // OnPreTranslateKey as Key::Other.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = ui::Key::Enter;
    else if (event->key() == Qt::Key_Escape) key = ui::Key::Escape;
    const int focused = FocusedControl();
    {
        Dispatch dispatch(*this);
        // The dialog sees the key first, with the focused control's id. True means it has taken
        // the key and nothing else happens to it.
        if (listener_->OnPreTranslateKey(key, focused)) return true;
    }
    // The listener can be gone after the call, for example when the view was detached; the key
    // then counts as handled.
    if (!listener_) return true;
    if (key == ui::Key::Enter) {
        if (focused != 0) {
            const Control& control = At(focused);
            const std::uint32_t style = control.source->style;
            // Only a multi-line edit marked kWantReturn keeps Enter. Every other control, a
            // single-line edit included, makes Enter call OnOK.
            if (control.plain && (style & ui::kWantReturn)) return false;  // a line break in the edit
        }
        CallOk();
        return true;
    }
    if (key == ui::Key::Escape) {
        CallCancel();
        return true;
    }
    // The arrow keys in a spin's buddy move the spin.
    if (focused != 0 && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // The first enabled spin whose buddy has the focus takes Up and Down; Up is +1, and
        // SpinStep reverses it for a reversed range.
        for (Control& spin : controls_) {
            if (spin.spin && spin.buddy == focused && spin.enabled) {
                SpinStep(spin, event->key() == Qt::Key_Up ? +1 : -1);
                return true;
            }
        }
    }
    return false;
}

bool QtView::FilterEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // While a key is being delivered once more, every view's filter lets it through; without a
        // listener the widget simply gets it.
        if (g_redelivering > 0 || !listener_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandleKey(key)) {
            key->accept();
            return true;
        }
        // Deliver it to the widget now, and once only: it must not come back to this or
        // another dialog when the widget passes it on to its parents.
        const QPointer<QObject> receiver(watched);
        // The QPointer guards against the widget having been deleted by the listener during
        // HandleKey. The original event is then accepted and stopped, so it does not travel up to
        // the parents a second time.
        ++g_redelivering;
        if (receiver) QCoreApplication::sendEvent(receiver, event);
        --g_redelivering;
        key->accept();
        return true;
    }
    case QEvent::FocusIn: {
        // Widgets that belong to no control give 0. focusNotified_ keeps a move between the inner
        // widgets of one control, such as the fields of an IP address, from raising SetFocus
        // again.
        const int id = ControlIdOf(qobject_cast<QWidget*>(watched));
        if (id == 0 || id == focusNotified_) return false;
        focusNotified_ = id;
        Raise(id, Notification::SetFocus);
        return false;
    }
    case QEvent::FocusOut: {
        const int id = ControlIdOf(qobject_cast<QWidget*>(watched));
        if (id == 0 || id != focusNotified_) return false;
        // KillFocus is raised only when the focus leaves the control; a move to another widget
        // inside the same control raises nothing.
        if (ControlIdOf(QApplication::focusWidget()) == id) return false;  // inside the same control
        focusNotified_ = 0;
        Raise(id, Notification::KillFocus);
        return false;
    }
    default: return false;
    }
}

int QtView::ControlIdOf(const QWidget* widget) const
{
    // The walk stops at the root. A DialogWidget met on the way is a page of another dialog placed
    // inside one of these controls, and its widgets are not this view's. The id -1 is reported as
    // 0, the same as no control.
    for (const QWidget* w = widget; w && w != root_; w = w->parentWidget()) {
        const auto found = byWidget_.find(w);
        if (found != byWidget_.end()) {
            const int id = controls_[found->second].source->id;
            return id == -1 ? 0 : id;
        }
        if (qobject_cast<const DialogWidget*>(w)) return 0;  // a page of its own
    }
    return 0;
}

// =======================================================================================
// Window

void QtView::SetCaption(std::string_view caption)
{
    // caption_ keeps the bytes as given, and the title shows them decoded.
    caption_ = caption;
    root_->setWindowTitle(DisplayText(caption_));
}

void QtView::AddSystemMenuItem(int commandId, std::string_view text) { root_->AddSystemMenuItem(commandId, DisplayText(text)); }

void QtView::ShowWindow(bool visible)
{
    // windowVisible_ records the state asked for by the program, apart from what Qt reports.
    windowVisible_ = visible;
    root_->setVisible(visible);
}

// =======================================================================================
// Any control

std::string QtView::GetText(int id) const
{
    const Control& control = At(id);
    switch (control.source->kind) {
    case ControlKind::Edit:
    case ControlKind::MaskedEdit:
        // A masked edit answers for itself through WindowText.
        if (control.masked) return control.masked->WindowText();
        if (control.plain) {
            // An untouched multi-line edit returns its stored bytes. Typed text goes back with
            // "\r\n" line breaks: "a", Enter, "b" gives "a\r\nb" in UTF-8.
            if (!control.userChanged) return control.text;
            QString typed = control.plain->toPlainText();
            typed.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            return ToBytes(typed);
        }
        // While the field still shows what was set, the stored bytes are returned, so a Latin-1
        // text set by the program comes back unchanged; once the user has typed, the field's text
        // is returned as UTF-8.
        return control.line->text() == control.shown ? control.text : ToBytes(control.line->text());
    case ControlKind::Combo:
        if (!control.line) {
            const int selected = control.combo->currentIndex();
            // A drop-down list returns the bytes of its selected item, or an empty text when none
            // is selected.
            return selected >= 0 ? AsString(control.combo->itemData(selected, kBytesRole)) : std::string();
        }
        return control.line->text() == control.shown ? control.text : ToBytes(control.line->text());
    case ControlKind::IpAddress: {
        const IpAddressField::Fields fields = control.ip->GetFields();
        std::string text;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) text += '.';
            // An empty field gives nothing between its dots: fields 10, empty, 0, 1 give
            // "10..0.1".
            if (fields[i]) text += std::to_string(*fields[i]);
        }
        return text;
    }
    default: return control.text;
    }
}

void QtView::SetText(int id, std::string_view text)
{
    Control& control = At(id);
    SetTextQuietly(control, text);
    // Only a plain edit raises EditChange after the text is set; masked edits, combo boxes and
    // every other kind stay silent.
    if (control.source->kind == ControlKind::Edit) Raise(id, Notification::EditChange);
}

void QtView::SetTextQuietly(Control& control, std::string_view text)
{
    Suppress quiet(*this);
    switch (control.source->kind) {
    case ControlKind::Static:
        control.text = text;
        // The mnemonic is kept only when LinkControls gave the label a buddy; otherwise it is
        // stripped, as at build time.
        control.label->setText(control.label->buddy() ? DisplayText(text) : WithoutMnemonics(DisplayText(text)));
        control.shown = control.label->text();
        break;
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
        control.text = text;
        control.button->setText(DisplayText(text));
        // The accessible name follows the new caption, without mnemonic marks or a trailing colon.
        control.widget->setAccessibleName(AccessibleLabel(DisplayText(text)));
        break;
    case ControlKind::GroupBox:
        control.text = text;
        control.group->setTitle(DisplayText(text));
        break;
    case ControlKind::Edit:
    case ControlKind::MaskedEdit:
        if (control.masked) control.masked->SetTextFromOutside(text);
        else if (control.plain) SetPlainText(control, text);
        else SetLineText(control, text);
        break;
    case ControlKind::Combo:
        // A drop-down list selects the first item whose bytes equal the text; when none does, the
        // selection is cleared.
        if (!control.line) {
            int found = -1;
            for (int i = 0; i < control.combo->count() && found < 0; ++i) {
                if (AsString(control.combo->itemData(i, kBytesRole)) == text) found = i;
            }
            control.combo->setCurrentIndex(found);
        } else {
            SetLineText(control, text);
        }
        break;
    case ControlKind::IpAddress: control.ip->SetFields(ParseIpFields(text)); break;
    // Other kinds, icons, lists, trees, tabs, spins and animations among them, only store the
    // bytes, and GetText returns them.
    default: control.text = text; break;
    }
}

void QtView::SetLineText(Control& control, std::string_view bytes)
{
    Suppress quiet(*this);
    control.text = bytes;
    const QString text = FromBytes(bytes);
    // The validator learns the new text before it is shown, so a program text longer than the
    // limit becomes the base that typing may shrink but not grow.
    if (auto* validator = dynamic_cast<const EditValidator*>(control.line->validator())) {
        const_cast<EditValidator*>(validator)->Accept(text);
    }
    control.line->setText(text);
    // shown is read back from the widget rather than taken from text, so the comparison in GetText
    // matches what the widget really holds.
    control.shown = control.line->text();
}

void QtView::SetPlainText(Control& control, std::string_view bytes)
{
    Suppress quiet(*this);
    control.text = bytes;
    // Example: after "abc" was shown, setting "abcdef" only appends "def", keeping the document's
    // cursor and scroll position. A text that does not start with the old one, or any text after
    // the user has typed, replaces the whole document.
    const QString display = DisplayText(bytes);
    // A console grows at its end: only the new part is added to the document.
    if (!control.userChanged && !control.plainShown.isEmpty() && display.startsWith(control.plainShown)) {
        QTextCursor cursor(control.plain->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(display.mid(control.plainShown.size()));
    } else {
        control.plain->setPlainText(display);
    }
    control.plainShown = display;
    // The widget now matches the stored bytes, so GetText returns them again until the user types.
    control.userChanged = false;
}

void QtView::Enable(int id, bool enabled)
{
    Control& control = At(id);
    Suppress quiet(*this);
    // The flags are kept apart from the widget's state; FocusFirstControl and SpinStep read them.
    control.enabled = enabled;
    control.widget->setEnabled(enabled);
}

bool QtView::IsEnabled(int id) const { return At(id).enabled; }

void QtView::Show(int id, bool visible)
{
    Control& control = At(id);
    Suppress quiet(*this);
    // Hiding a control keeps its place in the tab order, but FocusFirstControl skips it.
    control.visible = visible;
    control.widget->setVisible(visible);
}

bool QtView::IsVisible(int id) const { return At(id).visible; }

void QtView::SetFocus(int id)
{
    Control& control = At(id);
    Suppress quiet(*this);
    control.focusWidget->setFocus(Qt::OtherFocusReason);
    // Recording the id when the focus has arrived means the FocusIn that follows raises no
    // SetFocus notification for a change the program made.
    if (control.focusWidget->hasFocus()) focusNotified_ = id;
}

int QtView::FocusedControl() const
{
    QWidget* focus = QApplication::focusWidget();
    // When the focus is in another window, or nowhere, the root window's own focus widget is used,
    // so the answer refers to this dialog even while it is not active.
    if (!focus || focus->window() != root_->window()) focus = root_->window()->focusWidget();
    return ControlIdOf(focus);
}

// =======================================================================================
// Check boxes and radio buttons

int QtView::GetCheck(int id) const
{
    // Any non-zero state of a check box or radio button reads back as 1.
    return OfKinds(id, {ControlKind::Check, ControlKind::Radio}, "GetCheck").button->isChecked() ? 1 : 0;
}

void QtView::SetCheck(int id, int state)
{
    Control& control = OfKinds(id, {ControlKind::Check, ControlKind::Radio}, "SetCheck");
    Suppress quiet(*this);
    // Like the reference toolkit's BM_SETCHECK this sets this one button only; an exclusive group
    // would uncheck the others or refuse to uncheck this one.
    if (control.radioGroup) control.radioGroup->setExclusive(false);
    // Checking or unchecking one button here leaves the others of its group as they are.
    control.button->setChecked(state != 0);
    if (control.radioGroup) control.radioGroup->setExclusive(true);
}

// =======================================================================================
// Edits

void QtView::SetReadOnly(int id, bool readOnly)
{
    Control& control = OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit}, "SetReadOnly");
    control.readOnly = readOnly;
    // Masked edits are reached through the line pointer that BuildEdit also set for them.
    if (control.plain) control.plain->setReadOnly(readOnly);
    else control.line->setReadOnly(readOnly);
}

void QtView::SetLimitText(int id, int maxLength)
{
    // A negative length becomes 0, which the validator treats as no limit.
    OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit, ControlKind::Combo}, "SetLimitText").limit = std::max(maxLength, 0);
}

void QtView::SetSelection(int id, int start, int end)
{
    Control& control = OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit, ControlKind::Combo}, "SetSelection");
    Suppress quiet(*this);
    if (control.plain) {
        QTextCursor cursor = control.plain->textCursor();
        // characterCount counts the final paragraph separator, hence the minus one. Example: with
        // "hello", start 2 and end -1 select 2 to 5.
        const int length = static_cast<int>(control.plain->document()->characterCount()) - 1;
        if (start < 0) {
            cursor.clearSelection();
        } else {
            // The selection is always made from the lower position to the higher one, so start and
            // end may come in either order.
            if (end < 0 || end > length) end = length;
            start = std::min(start, length);
            cursor.setPosition(std::min(start, end));
            cursor.setPosition(std::max(start, end), QTextCursor::KeepAnchor);
        }
        control.plain->setTextCursor(cursor);
        return;
    }
    if (!control.line) return;  // a drop-down list has no field
    const auto length = static_cast<int>(control.line->text().size());
    if (start < 0) {
        control.line->deselect();
        return;
    }
    if (end < 0 || end > length) end = length;
    start = std::min(start, length);
    // Example: "hello" with start 4 and end 1 selects the three characters from position 1.
    if (start > end) std::swap(start, end);
    control.line->setSelection(start, end - start);
}

bool QtView::IsReadOnly(int id) const { return OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit}, "IsReadOnly").readOnly; }

std::pair<int, int> QtView::Selection(int id) const
{
    const Control& control = OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit, ControlKind::Combo}, "Selection");
    if (control.plain) {
        const QTextCursor cursor = control.plain->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    if (!control.line) return {0, 0};
    // Without a selection both ends are the cursor position, so an empty range still says where
    // the cursor is.
    if (!control.line->hasSelectedText()) return {control.line->cursorPosition(), control.line->cursorPosition()};
    const int start = control.line->selectionStart();
    return {start, start + control.line->selectionLength()};
}

void QtView::ScrollToEnd(int id)
{
    Control& control = OfKinds(id, {ControlKind::Edit, ControlKind::MaskedEdit}, "ScrollToEnd");
    Suppress quiet(*this);
    if (control.plain) {
        QTextCursor cursor = control.plain->textCursor();
        cursor.movePosition(QTextCursor::End);
        control.plain->setTextCursor(cursor);
        control.plain->ensureCursorVisible();
        // ensureCursorVisible alone can stop short of the bottom, so the scroll bar is then set to
        // its maximum.
        control.plain->verticalScrollBar()->setValue(control.plain->verticalScrollBar()->maximum());
        return;
    }
    // For a line edit the cursor moves to the end without selecting anything.
    control.line->end(false);
}

// =======================================================================================
// Masked edits

void QtView::MaskedEditSetMask(int id, std::string_view mask)
{
    Control& control = OfKinds(id, {ControlKind::MaskedEdit}, "MaskedEditSetMask");
    Suppress quiet(*this);
    // The mask is handed to the masked edit's own behaviour, which decides what the field then
    // shows.
    control.masked->Edit().DefineMask(mask);
}

void QtView::MaskedEditSetPlaceholder(int id, char placeholder)
{
    Control& control = OfKinds(id, {ControlKind::MaskedEdit}, "MaskedEditSetPlaceholder");
    Suppress quiet(*this);
    control.masked->Edit().SetPlaceholderChar(placeholder);
}

std::string QtView::MaskedEditEnteredText(int id) const
{
    return OfKinds(id, {ControlKind::MaskedEdit}, "MaskedEditEnteredText").masked->Edit().GetEnteredText();
}

int QtView::MaskedEditFirstOpenPosition(int id, int from) const
{
    return OfKinds(id, {ControlKind::MaskedEdit}, "MaskedEditFirstOpenPosition").masked->Edit().FirstOpenPosition(from);
}

// =======================================================================================
// Combo boxes

void QtView::ComboClear(int id)
{
    Control& control = OfKinds(id, {ControlKind::Combo}, "ComboClear");
    Suppress quiet(*this);
    control.combo->clear();
    // The field of an editable box is emptied too, and its stored bytes with it.
    if (control.line) SetLineText(control, "");
}

int QtView::AddComboItem(Control& control, std::string_view text)
{
    Suppress quiet(*this);
    QComboBox* combo = control.combo;
    int index = combo->count();
    // In a sorted box the new item goes after every item that does not sort after it, so equal
    // items keep their order of adding. Example: items "b" and "d" with "C" added give index 1,
    // between them.
    if (control.source->style & ui::kSorted) {
        // After every item that does not sort behind the new one.
        index = 0;
        while (index < combo->count() && !LessNoCase(text, AsString(combo->itemData(index, kBytesRole)))) ++index;
    }
    const int selected = combo->currentIndex();
    const QString field = control.line ? control.line->text() : QString();
    combo->insertItem(index, FromBytes(text), AsByteArray(text));
    // Inserting into an empty Qt combo box selects the new item and shows it in the field; the
    // selection is cleared and the field text saved above is put back.
    if (selected < 0 && combo->currentIndex() >= 0) {
        // Qt selects the first item of an empty box; the platform does not.
        combo->setCurrentIndex(-1);
        if (control.line) control.line->setText(field);
    }
    // The index returned is where the item went, which in a sorted box may be before existing
    // items.
    return index;
}

int QtView::ComboAdd(int id, std::string_view text) { return AddComboItem(OfKinds(id, {ControlKind::Combo}, "ComboAdd"), text); }

int QtView::ComboCount(int id) const { return OfKinds(id, {ControlKind::Combo}, "ComboCount").combo->count(); }

std::string QtView::ComboItem(int id, int index) const
{
    const Control& control = OfKinds(id, {ControlKind::Combo}, "ComboItem");
    if (index < 0 || index >= control.combo->count()) return {};
    return AsString(control.combo->itemData(index, kBytesRole));
}

int QtView::ComboCurSel(int id) const { return OfKinds(id, {ControlKind::Combo}, "ComboCurSel").combo->currentIndex(); }

void QtView::ComboSetCurSel(int id, int index) { SetComboSel(OfKinds(id, {ControlKind::Combo}, "ComboSetCurSel"), index); }

void QtView::SetComboSel(Control& control, int index)
{
    Suppress quiet(*this);
    // An index outside the list removes the selection (and empties the edit field).
    if (index < 0 || index >= control.combo->count()) index = -1;
    // The field takes the selected item's exact bytes, or is emptied when there is no selection.
    control.combo->setCurrentIndex(index);
    if (control.line) {
        SetLineText(control, index >= 0 ? AsString(control.combo->itemData(index, kBytesRole)) : std::string());
    }
}

// =======================================================================================
// List views

void QtView::ListInsertColumn(int id, int column, std::string_view title, int widthPixels, Align align)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListInsertColumn");
    Suppress quiet(*this);
    // The Control decides the column's final position and keeps its data in step; the table then
    // follows that position.
    column = control.InsertColumn(column, title, widthPixels, align);
    QTableWidget* table = control.table;
    table->insertColumn(column);
    auto* header = new QTableWidgetItem(FromBytes(title));
    header->setTextAlignment(ToQt(align) | Qt::AlignVCenter);
    table->setHorizontalHeaderItem(column, header);
    table->setColumnWidth(column, std::max(widthPixels, 0));
    for (int c = 0; c < table->columnCount(); ++c) {
        // Every column is checked again, because a zero width stored in the Control hides the
        // column whatever its position.
        table->setColumnHidden(c, control.columns[static_cast<std::size_t>(c)].width <= 0);
    }
    // Each row is redrawn so its cells and alignments line up with the new set of columns.
    for (int row = 0; row < static_cast<int>(control.rows.size()); ++row) RefreshListRow(control, row);
}

int QtView::ListColumnCount(int id) const
{
    return static_cast<int>(OfKinds(id, {ControlKind::ListView}, "ListColumnCount").columns.size());
}

std::string QtView::ListColumnTitle(int id, int column) const
{
    const Control& control = OfKinds(id, {ControlKind::ListView}, "ListColumnTitle");
    if (column < 0 || column >= static_cast<int>(control.columns.size())) return {};
    return control.columns[static_cast<std::size_t>(column)].title;
}

int QtView::ListColumnWidth(int id, int column) const
{
    const Control& control = OfKinds(id, {ControlKind::ListView}, "ListColumnWidth");
    if (column < 0 || column >= static_cast<int>(control.columns.size())) return 0;
    // A hidden column reports a width of 0, whatever width Qt still keeps for it.
    if (control.table->isColumnHidden(column)) return 0;
    return control.table->columnWidth(column);
}

void QtView::ListSetFullRowSelect(int id, bool fullRow, bool gridLines)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListSetFullRowSelect");
    // Only the flag is stored; the table always selects whole rows, as BuildListView set it.
    control.fullRowSelect = fullRow;
    control.table->setShowGrid(gridLines);
}

void QtView::ListSetFont(int id, std::string_view faceName, double pointSize)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListSetFont");
    // The stock fixed-pitch font comes in one size only, whatever size is asked for.
    const bool stock = faceName == "SYSTEM_FIXED_FONT";
    QFont font = stock ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(FromBytes(faceName));
    // A size of zero or less keeps the face's default size.
    if (stock) font.setPointSizeF(kStockFixedPointSize);
    else if (pointSize > 0) font.setPointSizeF(pointSize);
    control.table->setFont(font);
}

void QtView::ListSetImages(int id, std::vector<std::string> imageNames)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListSetImages");
    Suppress quiet(*this);
    control.images.clear();
    // Images are looked up by name; rows are then redrawn so their first cell shows the new icon.
    for (const std::string& name : imageNames) control.images.push_back(NamedIcon(name));
    control.imageNames = std::move(imageNames);
    for (int row = 0; row < static_cast<int>(control.rows.size()); ++row) RefreshListRow(control, row);
}

bool QtView::ListDeleteAll(int id)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListDeleteAll");
    Suppress quiet(*this);
    control.rows.clear();
    // Rows that are deleted raise no selection notification, since this runs under Suppress.
    control.table->setRowCount(0);
    return true;
}

bool QtView::ListDeleteItem(int id, int row)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListDeleteItem");
    // An out-of-range row is refused by EraseRow, and then nothing changes and false is returned.
    if (!control.EraseRow(row)) return false;
    Suppress quiet(*this);
    control.table->removeRow(row);
    // The selection is cleared after a deletion, so no row is left selected.
    control.table->clearSelection();
    return true;
}

int QtView::ListInsertItem(int id, int row, std::string_view text, int image)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListInsertItem");
    Suppress quiet(*this);
    // The Control decides the row's final position, and the table row goes at that same place.
    row = control.InsertRow(row, text, image);
    control.table->insertRow(row);
    RefreshListRow(control, row);
    return row;
}

void QtView::RefreshListRow(Control& control, int row)
{
    const ui::ListRow& data = control.rows[static_cast<std::size_t>(row)];
    QTableWidget* table = control.table;
    for (int column = 0; column < table->columnCount(); ++column) {
        QTableWidgetItem* item = table->item(row, column);
        // Cells are created only when missing, so a refresh after a new column fills it without
        // replacing existing items.
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table->setItem(row, column, item);
        }
        const std::string empty;
        // Columns with no data in this row show an empty text.
        const std::string& cell =
            column < static_cast<int>(data.cells.size()) ? data.cells[static_cast<std::size_t>(column)] : empty;
        item->setText(FromBytes(cell));
        item->setTextAlignment(ToQt(control.columns[static_cast<std::size_t>(column)].align) | Qt::AlignVCenter);
        if (column == 0) {
            // Only the first column shows the row's image; an index outside the image list shows
            // none.
            const bool hasImage = data.image >= 0 && data.image < static_cast<int>(control.images.size());
            item->setIcon(hasImage ? control.images[static_cast<std::size_t>(data.image)] : QIcon());
        }
    }
}

void QtView::ListSetItemText(int id, int row, int column, std::string_view text)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListSetItemText");
    // When SetCell refuses the row or column, nothing is redrawn.
    if (!control.SetCell(row, column, text)) return;
    Suppress quiet(*this);
    RefreshListRow(control, row);
}

void QtView::ListSetItemImage(int id, int row, int image)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListSetItemImage");
    if (!control.SetRowImage(row, image)) return;
    Suppress quiet(*this);
    RefreshListRow(control, row);
}

std::string QtView::ListItemText(int id, int row, int column) const
{
    return OfKinds(id, {ControlKind::ListView}, "ListItemText").Cell(row, column);
}

int QtView::ListItemImage(int id, int row) const { return OfKinds(id, {ControlKind::ListView}, "ListItemImage").RowImage(row); }

int QtView::ListCount(int id) const { return static_cast<int>(OfKinds(id, {ControlKind::ListView}, "ListCount").rows.size()); }

int QtView::ListSelected(int id) const
{
    const Control& control = OfKinds(id, {ControlKind::ListView}, "ListSelected");
    int first = -1;
    for (const QModelIndex& cell : control.table->selectionModel()->selectedIndexes()) {
        // The lowest selected row is returned, -1 when none is, whatever the order of the
        // selection.
        if (first < 0 || cell.row() < first) first = cell.row();
    }
    return first;
}

void QtView::ListSelect(int id, int row)
{
    Control& control = OfKinds(id, {ControlKind::ListView}, "ListSelect");
    // Only -1 and existing rows are taken; -1 just clears the selection. It runs under Suppress,
    // so no ListItemChanged follows.
    if (row < -1 || row >= static_cast<int>(control.rows.size())) return;
    Suppress quiet(*this);
    control.table->clearSelection();
    if (row >= 0) control.table->selectRow(row);
}

void QtView::ListRowsSelected(Control& control, const std::vector<int>& rows)
{
    // The selection handler reports every newly selected row, so extending a selection raises one
    // notification for each row added.
    for (int row : rows) Raise(control.source->id, Notification::ListItemChanged, row);
}

void QtView::ListMouse(Control& control, Notification code, int row, QPoint global)
{
    Raise(control.source->id, code, row, global.x(), global.y());
}

// =======================================================================================
// Tree views

void QtView::TreeDeleteAll(int id)
{
    Control& control = OfKinds(id, {ControlKind::TreeView}, "TreeDeleteAll");
    Suppress quiet(*this);
    control.tree->clear();
    control.treeItems.clear();
    // Resetting treeSelected lets the next selection by the user be reported even if it gets the
    // same handle as before.
    control.treeSelected = 0;
}

ui::TreeItem QtView::TreeInsert(int id, ui::TreeItem parent, std::string_view text, int image, ui::TreePlace place)
{
    Control& control = OfKinds(id, {ControlKind::TreeView}, "TreeInsert");
    QTreeWidgetItem* parentItem = nullptr;
    // Handle 0 means the top level. An unknown parent handle returns an empty TreeItem and adds
    // nothing.
    if (parent.handle != 0) {
        const auto found = control.treeItems.find(parent.handle);
        if (found == control.treeItems.end()) return ui::TreeItem{};
        parentItem = found->second;
    }
    Suppress quiet(*this);
    // nextHandle is never reset, not even by TreeDeleteAll, so a handle is not given out twice
    // within this tree.
    const int handle = control.nextHandle++;
    auto* item = new QTreeWidgetItem();
    if (place == ui::TreePlace::First) {
        if (parentItem) parentItem->insertChild(0, item);
        else control.tree->insertTopLevelItem(0, item);
    } else {
        if (parentItem) parentItem->addChild(item);
        else control.tree->addTopLevelItem(item);
    }
    item->setText(0, FromBytes(text));
    item->setData(0, kHandleRole, handle);
    item->setData(0, kBytesRole, AsByteArray(text));
    item->setData(0, kImageRole, image);
    // An image index outside the current list shows no icon but stays on the item, so a later
    // TreeSetImages can fill it in.
    if (image >= 0 && image < static_cast<int>(control.images.size()))
        item->setIcon(0, control.images[static_cast<std::size_t>(image)]);
    control.treeItems[handle] = item;
    return ui::TreeItem{handle};
}

void QtView::TreeExpand(int id, ui::TreeItem item)
{
    Control& control = OfKinds(id, {ControlKind::TreeView}, "TreeExpand");
    const auto found = control.treeItems.find(item.handle);
    if (found == control.treeItems.end()) return;
    Suppress quiet(*this);
    // Expanding an item already expanded changes nothing; an unknown handle is ignored.
    found->second->setExpanded(true);
}

void QtView::TreeSetImages(int id, std::vector<std::string> imageNames)
{
    Control& control = OfKinds(id, {ControlKind::TreeView}, "TreeSetImages");
    control.images.clear();
    for (const std::string& name : imageNames) control.images.push_back(NamedIcon(name));
    control.imageNames = std::move(imageNames);
    // Every item's icon is redone from its stored index, which may now point past the new list and
    // show nothing.
    RefreshTreeImages(control);
}

void QtView::RefreshTreeImages(Control& control)
{
    for (const auto& [handle, item] : control.treeItems) {
        const int image = item->data(0, kImageRole).toInt();
        item->setIcon(0, image >= 0 && image < static_cast<int>(control.images.size())
                             ? control.images[static_cast<std::size_t>(image)]
                             : QIcon());
    }
}

std::vector<ui::TreeItem> QtView::TreeChildren(int id, ui::TreeItem parent) const
{
    const Control& control = OfKinds(id, {ControlKind::TreeView}, "TreeChildren");
    std::vector<ui::TreeItem> children;
    // Handle 0 lists the top-level items; an unknown handle gives an empty list.
    if (parent.handle == 0) {
        for (int i = 0; i < control.tree->topLevelItemCount(); ++i) {
            children.push_back(ui::TreeItem{control.tree->topLevelItem(i)->data(0, kHandleRole).toInt()});
        }
        return children;
    }
    const auto found = control.treeItems.find(parent.handle);
    if (found == control.treeItems.end()) return children;
    for (int i = 0; i < found->second->childCount(); ++i) {
        children.push_back(ui::TreeItem{found->second->child(i)->data(0, kHandleRole).toInt()});
    }
    return children;
}

int QtView::TreeItemImage(int id, ui::TreeItem item) const
{
    const Control& control = OfKinds(id, {ControlKind::TreeView}, "TreeItemImage");
    const auto found = control.treeItems.find(item.handle);
    // An unknown handle gives -1, which is also the value of an item inserted without an image.
    return found == control.treeItems.end() ? -1 : found->second->data(0, kImageRole).toInt();
}

std::string QtView::TreeText(int id, ui::TreeItem item) const
{
    const Control& control = OfKinds(id, {ControlKind::TreeView}, "TreeText");
    const auto found = control.treeItems.find(item.handle);
    return found == control.treeItems.end() ? std::string() : AsString(found->second->data(0, kBytesRole));
}

// =======================================================================================
// Tab controls

void QtView::TabInsert(int id, int index, std::string_view caption)
{
    Control& control = OfKinds(id, {ControlKind::Tab}, "TabInsert");
    Suppress quiet(*this);
    TabStrip* strip = control.tab->Strip();
    // An index out of range appends the tab at the end.
    if (index < 0 || index > strip->count()) index = strip->count();
    strip->insertTab(index, FromBytes(caption));
    strip->setTabData(index, AsByteArray(caption));
    // The first inserted tab becomes the current one when none was; inserting later tabs leaves
    // the current tab as it is.
    if (control.tabNoSelection) {
        // The first tab becomes the selected one when none was.
        strip->setCurrentIndex(0);
        control.tabNoSelection = false;
    }
    // Relayout is called after each insertion so the page area follows the strip's new size.
    control.tab->Relayout();
}

int QtView::TabCount(int id) const { return OfKinds(id, {ControlKind::Tab}, "TabCount").tab->Strip()->count(); }

std::string QtView::TabCaption(int id, int index) const
{
    const Control& control = OfKinds(id, {ControlKind::Tab}, "TabCaption");
    if (index < 0 || index >= control.tab->Strip()->count()) return {};
    return AsString(control.tab->Strip()->tabData(index));
}

int QtView::TabCurSel(int id) const
{
    const Control& control = OfKinds(id, {ControlKind::Tab}, "TabCurSel");
    // After TabSetCurSel(-1) the strip still has a current tab, but -1 is reported.
    return control.tabNoSelection ? -1 : control.tab->Strip()->currentIndex();
}

void QtView::TabSetCurSel(int id, int index)
{
    Control& control = OfKinds(id, {ControlKind::Tab}, "TabSetCurSel");
    TabStrip* strip = control.tab->Strip();
    // Values below -1 or beyond the last tab are ignored.
    if (index < -1 || index >= strip->count()) return;
    Suppress quiet(*this);
    if (index == -1) {
        control.tabNoSelection = true;  // a tab strip always shows one tab as current
        return;
    }
    control.tabNoSelection = false;
    strip->setCurrentIndex(index);
}

// =======================================================================================
// Spins

void QtView::SpinSetRange(int id, int lowest, int highest)
{
    Control& control = OfKinds(id, {ControlKind::Spin}, "SpinSetRange");
    // The range may be reversed, with the lowest bound above the highest one.
    control.SetRange(lowest, highest);
}

void QtView::SpinSetPos(int id, int position)
{
    Control& control = OfKinds(id, {ControlKind::Spin}, "SpinSetPos");
    // The position is clamped into the range first and then written to the buddy, when
    // kSetBuddyInt is set.
    control.position = control.ClampToRange(position);
    WriteBuddy(control);
}

int QtView::SpinPos(int id) const
{
    const Control& control = OfKinds(id, {ControlKind::Spin}, "SpinPos");
    // Example: with range 0 to 10, a buddy showing "7" makes the position 7; "15" or "abc" leaves
    // the previous position in place.
    if ((control.source->style & ui::kSetBuddyInt) != 0 && control.buddy != 0) {
        // The buddy may have been typed into: its number is the position when it fits.
        const std::optional<long> typed = ParseNumber(GetText(control.buddy));
        if (typed && *typed >= std::min(control.lowest, control.highest) && *typed <= std::max(control.lowest, control.highest)) {
            control.position = static_cast<int>(*typed);
        }
    }
    return control.position;
}

void QtView::SpinSetBuddy(int id, int buddyId)
{
    Control& control = OfKinds(id, {ControlKind::Spin}, "SpinSetBuddy");
    if (buddyId != 0) At(buddyId);
    if (control.buddy == buddyId) return;
    // With kAlignRight the old buddy and the spin both get their template rectangles back before
    // the new buddy is placed.
    if (control.buddy != 0 && (control.source->style & ui::kAlignRight)) {
        // The old buddy gets its room back.
        Control& old = At(control.buddy);
        old.widget->setGeometry(ToPixels(old.source->rect));
        control.widget->setGeometry(ToPixels(control.source->rect));
    }
    control.buddy = buddyId;
    PlaceSpin(control);
}

// Only spins with kSetBuddyInt and a buddy write the number; the text set is the position in
// decimal.
void QtView::WriteBuddy(Control& spin)
{
    // The spin writes its buddy itself: no edit-change notification.
    if ((spin.source->style & ui::kSetBuddyInt) != 0 && spin.buddy != 0)
        SetTextQuietly(At(spin.buddy), std::to_string(spin.position));
}

void QtView::SpinStep(Control& spin, int direction)
{
    // A disabled spin does not move. Example with the range 10 to 0: Up gives a delta of -1, so a
    // position of 5 becomes 4.
    if (!spin.enabled) return;
    // The up arrow moves towards the second end of the range.
    const int delta = spin.highest >= spin.lowest ? direction : -direction;
    // SpinPos runs first, so a number typed into the buddy is the starting point of the step.
    const int position = spin.ClampToRange(SpinPos(spin.source->id) + delta);
    const bool moved = position != spin.position;
    spin.position = position;
    // The buddy is rewritten even when the position did not move, which replaces a typed number
    // outside the range, but SpinDelta is raised only for a real move.
    WriteBuddy(spin);
    if (moved) Raise(spin.source->id, Notification::SpinDelta, position);
}

// =======================================================================================
// IP address fields

int QtView::IpGetAddress(int id, std::array<std::uint8_t, 4>& octets) const
{
    const IpAddressField::Fields fields = OfKinds(id, {ControlKind::IpAddress}, "IpGetAddress").ip->GetFields();
    int filled = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // An empty field gives 0 in its octet; the returned count tells how many fields were
        // really filled.
        octets[i] = fields[i].value_or(0);
        if (fields[i]) ++filled;
    }
    return filled;
}

void QtView::IpSetAddress(int id, const std::array<std::uint8_t, 4>& octets)
{
    Control& control = OfKinds(id, {ControlKind::IpAddress}, "IpSetAddress");
    Suppress quiet(*this);
    IpAddressField::Fields fields;
    // All four fields are filled, so every field shows a number afterwards.
    for (std::size_t i = 0; i < 4; ++i) fields[i] = octets[i];
    control.ip->SetFields(fields);
}

void QtView::IpClear(int id)
{
    Control& control = OfKinds(id, {ControlKind::IpAddress}, "IpClear");
    Suppress quiet(*this);
    // An empty set of fields leaves all four fields blank.
    control.ip->SetFields({});
}

// =======================================================================================
// Animations

void QtView::AnimationPlay(int id) { OfKinds(id, {ControlKind::Animation}, "AnimationPlay").animation->Play(); }
// Play, Stop and IsPlaying are handed straight to the animation widget; only the kind is checked
// here.
void QtView::AnimationStop(int id) { OfKinds(id, {ControlKind::Animation}, "AnimationStop").animation->Stop(); }
bool QtView::AnimationPlaying(int id) const
{
    return OfKinds(id, {ControlKind::Animation}, "AnimationPlaying").animation->IsPlaying();
}

}  // namespace quarn::qt

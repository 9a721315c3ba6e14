/*
 * Implements the custom widgets declared in the header: a dialog that never ends itself and hands
 * close, paint and context-menu events to handlers its owner sets; a tab host that lays out its
 * strip and gives each page one shared rectangle; up-down arrows that emit a step direction; a
 * four-field address editor whose fields share one validator and one event filter; and a spinner
 * that a timer advances and that is painted in code.
 */
#include "qt/widgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QValidator>

namespace quarn::qt {

// ---------------------------------------------------------------------------------------
// DialogWidget

DialogWidget::DialogWidget(QWidget* parent, bool child) : QDialog(parent)
{
    // Qt::Widget drops the window flags, so the dialog is embedded as an ordinary child page
    // instead of opening its own window.
    if (child) setWindowFlags(Qt::Widget);
}

void DialogWidget::reject()
{
    // QDialog::reject is not called, so Escape or a close request leaves the window open; with no
    // handler set, nothing happens.
    if (closeHandler_) closeHandler_();
}

void DialogWidget::keyPressEvent(QKeyEvent* event)
{
    // Not QDialog's handling: Enter and Escape must not end the window by themselves.
    QWidget::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open; only the close handler decides what follows.
    event->ignore();
    if (closeHandler_) closeHandler_();
}

void DialogWidget::paintEvent(QPaintEvent* event)
{
    // The handler runs before the base painting on every repaint.
    if (paintHandler_) paintHandler_();
    QDialog::paintEvent(event);
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // With no items or no handler the default handling runs, so an empty menu is never shown.
    if (systemMenu_.empty() || !systemCommandHandler_) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    // The command id travels in the action's data so the chosen action maps back to it.
    for (const auto& [commandId, text] : systemMenu_) menu.addAction(text)->setData(commandId);
    // exec blocks until the menu closes; it returns null when the menu is dismissed, and then the
    // handler is not called.
    if (QAction* chosen = menu.exec(event->globalPos())) systemCommandHandler_(chosen->data().toInt());
}

// ---------------------------------------------------------------------------------------
// TabStrip and TabHost

void TabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    QTabBar::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        // tabAt gives -1 when the button is released outside every tab, and then no click is
        // reported.
        const int index = tabAt(event->position().toPoint());
        if (index >= 0) emit tabClicked(index);
    }
}

// Ignoring the event passes it on to the parent, so scrolling over the strip never switches tabs.
void TabStrip::wheelEvent(QWheelEvent* event) { event->ignore(); }

QSize TabStrip::tabSizeHint(int index) const
{
    const QSize styled = QTabBar::tabSizeHint(index);
    const int margin = fontMetrics().averageCharWidth();
    // Example: a caption 40 px wide with an average character width of 6 gives a tab 52 px wide;
    // the height stays the style's.
    return QSize(fontMetrics().horizontalAdvance(tabText(index)) + 2 * margin, styled.height());
}

namespace {
// The strip starts this far inside the control, as the reference toolkit's tab controls do.
constexpr int kStripInset = 2;
}  // namespace

TabHost::TabHost(QWidget* parent) : QWidget(parent), strip_(new TabStrip(this))
{
    // The host paints the frame itself, so the strip draws no base line; non-expanding tabs keep
    // their hinted widths, and scroll buttons appear when the tabs overflow.
    strip_->setDrawBase(false);
    strip_->setExpanding(false);
    strip_->setUsesScrollButtons(true);
    strip_->setElideMode(Qt::ElideNone);
    setFocusProxy(strip_);
    // The width may still be zero here; the qMax in Relayout keeps the strip width from going
    // negative, and resizeEvent lays everything out again.
    Relayout();
}

void TabHost::AddPage(QWidget* page)
{
    // QPointer turns null when a page is destroyed, and Relayout then skips it.
    pages_.emplace_back(page);
    page->setGeometry(PageRect());
}

QRect TabHost::PageRect() const
{
    // With no tabs, a zero-width rectangle at the strip's origin with the strip's height is used,
    // so pages still start below the strip.
    QRect item = strip_->count() > 0 ? strip_->tabRect(0) : QRect(0, 0, 0, strip_->height());
    item.translate(strip_->pos());
    const int itemLeft = item.x();
    const int itemBottom = item.y() + item.height();  // exclusive, as the platform counts
    // Example: strip at (2, 2), first tab 60 by 20 → itemBottom 22, so the page is at (2, 23),
    // width() - 3 wide and height() - 24 high.
    return QRect(itemLeft, itemBottom + 1, width() - itemLeft - 1, height() - itemBottom - 2);
}

void TabHost::Relayout()
{
    const int stripHeight = strip_->sizeHint().height();
    strip_->setGeometry(kStripInset, kStripInset, qMax(0, width() - 2 * kStripInset), stripHeight);
    // This must follow the strip's setGeometry, because PageRect reads the strip's position and
    // tab rectangles.
    const QRect pageRect = PageRect();
    for (const QPointer<QWidget>& page : pages_) {
        if (page) page->setGeometry(pageRect);
    }
    update();
}

void TabHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void TabHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    // QRect::bottom() is y + height - 1, so a strip at y 2 that is 20 high starts the frame on row
    // 21, the strip's last row.
    const int top = strip_->geometry().bottom();
    option.rect = QRect(0, top, width(), height() - top);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = strip_->size();
    option.tabBarRect = strip_->geometry();
    option.selectedTabRect =
        strip_->currentIndex() >= 0 ? strip_->tabRect(strip_->currentIndex()).translated(strip_->pos()) : QRect();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

// ---------------------------------------------------------------------------------------
// SpinArrows

SpinArrows::SpinArrows(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    for (QToolButton* button : {up_, down_}) {
        // While a button is held, it keeps emitting clicked, and each emission is one step.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(tr("Up"));
    down_->setAccessibleName(tr("Down"));
    connect(up_, &QToolButton::clicked, this, [this] { emit stepped(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void SpinArrows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // An odd height gives the extra pixel to the down button: with a height of 21, up is 10 px and
    // down is 11 px.
    down_->setGeometry(0, half, width(), height() - half);
}

void SpinArrows::keyPressEvent(QKeyEvent* event)
{
    // These keys only arrive while this widget itself has focus, since the buttons never take it.
    if (event->key() == Qt::Key_Up) emit stepped(+1);
    else if (event->key() == Qt::Key_Down) emit stepped(-1);
    else QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------
// IpAddressField

namespace {

// Up to three digits with a value of at most 255.
class OctetValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // An empty field is Acceptable, so a field can be cleared; GetFields then reports no value
        // for it.
        if (input.isEmpty()) return Acceptable;
        if (input.size() > 3) return Invalid;
        for (QChar c : input) {
            // isDigit also accepts digits of other scripts; the code-point limit keeps only ASCII
            // digits, which toInt parses.
            if (!c.isDigit() || c.unicode() > 127) return Invalid;
        }
        // "255" is Acceptable and "256" Invalid; Intermediate is never returned, so any keystroke
        // that would exceed 255 is refused.
        return input.toInt() <= 255 ? Acceptable : Invalid;
    }
};

}  // namespace

IpAddressField::IpAddressField(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // One validator, owned by the frame, serves all four edits.
    auto* validator = new OctetValidator(this);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(3);
        edit->setValidator(validator);
        // The filter lets eventFilter see key presses before the edit handles them.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            emit edited();
            // textEdited fires only on user input, not on setText, so SetFields emits no edited();
            // a third digit moves on except in the last field.
            if (text.size() == 3 && i + 1 < edits_.size()) FocusField(static_cast<int>(i) + 1, true);
        });
        edits_[i] = edit;
    }
    for (QWidget*& dot : dots_) {
        auto* label = new QLabel(QStringLiteral("."), this);
        label->setAlignment(Qt::AlignCenter);
        dot = label;
    }
    setFocusProxy(edits_[0]);
}

IpAddressField::Fields IpAddressField::GetFields() const
{
    Fields fields;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const QString text = edits_[i]->text();
        // Empty text stays nullopt; qMin caps any larger value at 255 before the narrowing cast.
        if (!text.isEmpty()) fields[i] = static_cast<std::uint8_t>(qMin(text.toInt(), 255));
    }
    return fields;
}

void IpAddressField::SetFields(const Fields& fields)
{
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i]->setText(fields[i] ? QString::number(*fields[i]) : QString());
    }
}

void IpAddressField::FocusField(int index, bool selectAll)
{
    QLineEdit* edit = edits_[static_cast<std::size_t>(index)];
    edit->setFocus(Qt::TabFocusReason);
    // Callers passing false then call end() or home() with mark false, which places the cursor and
    // clears any selection.
    if (selectAll) edit->selectAll();
}

void IpAddressField::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect inner = contentsRect();
    const int dotWidth = fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2;
    // Example: inner width 120 with dots 5 wide gives fields (120 - 15) / 4 = 26 px each; the last
    // field takes the remainder, 27 px.
    const int fieldWidth = qMax(0, (inner.width() - 3 * dotWidth) / 4);
    int x = inner.x();
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const int width = i + 1 < edits_.size() ? fieldWidth : inner.right() + 1 - x;
        edits_[i]->setGeometry(x, inner.y(), width, inner.height());
        x += width;
        // There are only three dots, so none follows the last field.
        if (i < dots_.size()) {
            dots_[i]->setGeometry(x, inner.y(), dotWidth, inner.height());
            x += dotWidth;
        }
    }
}

bool IpAddressField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    int index = -1;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        if (edits_[i] == watched) index = static_cast<int>(i);
    }
    if (index < 0) return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* edit = edits_[static_cast<std::size_t>(index)];
    switch (key->key()) {
    case Qt::Key_Period:
    case Qt::Key_Space:
        if (index < 3 && !edit->text().isEmpty()) FocusField(index + 1, true);
        // Period and space are always consumed and never inserted; they advance only from a
        // non-empty field that is not the last.
        return true;
    case Qt::Key_Backspace:
        // Only at the very start with no selection does Backspace jump to the end of the previous
        // field; otherwise it deletes as usual.
        if (index > 0 && edit->cursorPosition() == 0 && !edit->hasSelectedText()) {
            FocusField(index - 1, false);
            edits_[static_cast<std::size_t>(index - 1)]->end(false);
            return true;
        }
        break;
    case Qt::Key_Left:
        // Requiring no modifiers keeps Shift+Left selecting text within the field.
        if (index > 0 && edit->cursorPosition() == 0 && key->modifiers() == Qt::NoModifier) {
            FocusField(index - 1, false);
            edits_[static_cast<std::size_t>(index - 1)]->end(false);
            return true;
        }
        break;
    case Qt::Key_Right:
        if (index < 3 && edit->cursorPosition() == edit->text().size() && key->modifiers() == Qt::NoModifier) {
            FocusField(index + 1, false);
            edits_[static_cast<std::size_t>(index + 1)]->home(false);
            return true;
        }
        break;
    default: break;
    }
    // Returning false from the base lets the edit process the key itself.
    return QFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// AnimationWidget

AnimationWidget::AnimationWidget(QWidget* parent, bool centered) : QWidget(parent), centered_(centered)
{
    setAttribute(Qt::WA_TranslucentBackground);
    timer_.setTimerType(Qt::PreciseTimer);
    // The interval is rounded to the nearest millisecond: (1000 + 7) / 15 = 67 ms.
    timer_.setInterval((1000 + kFramesPerSecond / 2) / kFramesPerSecond);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The frame wraps from 29 back to 0.
        frame_ = (frame_ + 1) % kFrames;
        update();
    });
}

void AnimationWidget::Play()
{
    // Calling Play while already playing restarts at frame 0 and restarts the timer.
    frame_ = 0;
    timer_.start();
    update();
}

void AnimationWidget::Stop()
{
    // The current frame is kept and repainted as a still image.
    timer_.stop();
    update();
}

void AnimationWidget::paintEvent(QPaintEvent*)
{
    // Counts paint events, which can differ from timer ticks.
    ++framesPainted_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF clip = centered_ ? QRectF((width() - kClipSize) / 2.0, (height() - kClipSize) / 2.0, kClipSize, kClipSize)
                                  : QRectF(0, 0, kClipSize, kClipSize);
    const qreal pen = kClipSize / 8.0;
    // With kClipSize 32 the pen is 4, so the ring is the 24 by 24 square inset 4 px from the clip.
    const QRectF ring = clip.adjusted(pen, pen, -pen, -pen);
    painter.setPen(QPen(palette().color(QPalette::Mid), pen / 2));
    painter.drawEllipse(ring);
    QPen arc(palette().color(QPalette::Highlight), pen);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // One turn per clip: 360 / 30 = 12 degrees a frame, clockwise.
    const int start = (90 - frame_ * 360 / kFrames) * 16;
    // Angles are in 1/16 degree; a negative span draws a 100-degree arc clockwise from the start,
    // which at frame 0 is the top (90 degrees).
    painter.drawArc(ring, start, -100 * 16);
}

}  // namespace quarn::qt

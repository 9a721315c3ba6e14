/*
 * Paints every icon with QPainter calls at whatever size is asked for, through one QIconEngine
 * subclass that holds a drawing function. Each public function wraps a lambda in that engine. The
 * engine hands the lambda a rectangle and a disabled flag, and the lambda places every shape as a
 * fraction of that rectangle, so one lambda serves all sizes. Shared helpers draw the rounded
 * tile, the centred letter and the grey of the disabled state. A name with no picture of its own
 * gets a tile whose colour comes from a hash of the name's bytes.
 */
#include "qt/painted_icons.h"

#include "ui/images.h"

#include <optional>

#include "qt/qt_text.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace quarn::qt {
namespace {

using Painter = std::function<void(QPainter&, const QRectF&, bool disabled)>;

// An icon engine that paints with a function at any size.
class PaintedIconEngine final : public QIconEngine {
public:
    explicit PaintedIconEngine(Painter painter) : painter_(std::move(painter)) {}

    // The save and restore keep the pen, brush, font and render hints a drawing function sets from
    // leaking into the caller's painter. Antialiasing starts on, and a function may turn it off
    // for itself. Only the Disabled mode changes the drawing; other modes and the state are
    // ignored.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter_(*painter, QRectF(rect), mode == QIcon::Disabled);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The pixmap has size device pixels, and its device pixel ratio makes the painter work in
    // logical units. For size 32x32 at scale 2, paint gets a 16x16 rectangle that covers all 32x32
    // pixels. A scale of zero or below counts as 1.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size);
        // Without this fill the pixmap's content is undefined, and areas the function leaves
        // unpainted would show garbage.
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(scale > 0 ? scale : 1.0);
        QPainter painter(&pixmap);
        const QSizeF logical = QSizeF(size) / pixmap.devicePixelRatio();
        paint(&painter, QRectF(QPointF(0, 0), logical).toRect(), mode, state);
        return pixmap;
    }

    // The copy carries the function and every value it captured, so a clone draws the same
    // picture.
    QIconEngine* clone() const override { return new PaintedIconEngine(painter_); }
    QString key() const override { return QStringLiteral("quarn-painted"); }

private:
    Painter painter_;
};

// In the disabled state the colour is replaced by its qGray level, a weighted mix of red, green
// and blue. The result is always opaque.
QColor Greyed(const QColor& color, bool disabled)
{
    if (!disabled) return color;
    const int grey = qGray(color.rgb());
    return QColor(grey, grey, grey);
}

void PaintTile(QPainter& painter, const QRectF& rect, const QColor& fill)
{
    // Insets the tile by 6% on each side and rounds its corners by 20% of the tile width. The
    // outline is a darker shade of the fill, rect width / 16 wide but never under 1: 2 px at 32
    // wide, 1 px at 12.
    const QRectF tile = rect.adjusted(rect.width() * 0.06, rect.height() * 0.06, -rect.width() * 0.06, -rect.height() * 0.06);
    const qreal radius = tile.width() * 0.2;
    painter.setPen(QPen(fill.darker(140), qMax<qreal>(1.0, rect.width() / 16.0)));
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, radius, radius);
}

void PaintLetter(QPainter& painter, const QRectF& rect, const QString& letter, const QColor& color)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // The glyph is 62% of the rectangle's height, truncated and at least 1 pixel, so a 16-pixel
    // icon gets a 9-pixel letter.
    font.setPixelSize(qMax(1, static_cast<int>(rect.height() * 0.62)));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, letter);
}

std::uint32_t Fnv1a(std::string_view text)
{
    // Each byte is XORed in as an unsigned value and then multiplied, with unsigned 32-bit
    // wraparound. The result depends only on the bytes, so it is the same on every run.
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

QColor NamedIconColor(std::string_view name)
{
    static const std::array<QColor, 8> kPalette = {
        QColor(0x1f, 0x6f, 0xc5), QColor(0x2e, 0x9d, 0x4f), QColor(0xd9, 0x82, 0x1e), QColor(0xc0, 0x39, 0x2b),
        QColor(0x8e, 0x44, 0xad), QColor(0x16, 0xa0, 0x85), QColor(0x7f, 0x8c, 0x8d), QColor(0xb7, 0x95, 0x0b),
    };
    // The hash modulo 8 picks one of the eight palette slots.
    return kPalette[Fnv1a(name) % kPalette.size()];
}

QIcon AppIcon()
{
    return QIcon(new PaintedIconEngine([](QPainter& painter, const QRectF& rect, bool disabled) {
        const QColor blue = Greyed(QColor(0x1f, 0x5f, 0xb0), disabled);
        PaintTile(painter, rect, blue);
        // The letter's box drops 8% from the top and loses 12% on the right. This moves the letter
        // down and left, clear of the arc's corner.
        PaintLetter(painter, rect.adjusted(0, rect.height() * 0.08, -rect.width() * 0.12, 0), QStringLiteral("Q"), Qt::white);
        // A signal arc in the upper right corner.
        QPen arc(QColor(0xff, 0xd0, 0x40), qMax<qreal>(1.0, rect.width() / 14.0));
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        painter.setBrush(Qt::NoBrush);
        // A square of 30% of the icon's size, 42% in from the right edge and 12% down from the
        // top.
        const QRectF corner(rect.right() - rect.width() * 0.42, rect.top() + rect.height() * 0.12, rect.width() * 0.3,
                            rect.height() * 0.3);
        // Qt measures angles in sixteenths of a degree, so 0 to 90*16 is the quarter from three
        // o'clock round to twelve. The second arc uses the same square inset by 30% on each side,
        // giving a smaller concentric quarter.
        painter.drawArc(corner, 0 * 16, 90 * 16);
        painter.drawArc(
            corner.adjusted(corner.width() * 0.3, corner.height() * 0.3, -corner.width() * 0.3, -corner.height() * 0.3), 0 * 16,
            90 * 16);
    }));
}

namespace {

// A square of colour inside a 1-pixel white border (all white for no colour), drawn at
// the pixel grid so that the border stays one pixel at any size.
QIcon SignalSquare(std::optional<QColor> fill)
{
    return QIcon(new PaintedIconEngine([fill](QPainter& painter, const QRectF& rect, bool disabled) {
        // With antialiasing off, and the inner fill inset by exactly 1 on each side, the white
        // border covers whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(rect, Qt::white);
        if (fill) painter.fillRect(rect.adjusted(1, 1, -1, -1), Greyed(*fill, disabled));
    }));
}

// A mast with two arcs on each side: a repeater that passes links on.
QIcon RepeaterNodeIcon()
{
    return QIcon(new PaintedIconEngine([](QPainter& painter, const QRectF& rect, bool disabled) {
        const QColor blue = Greyed(QColor(0x1f, 0x5f, 0xb0), disabled);
        QPen pen(blue, qMax<qreal>(1.0, rect.width() / 12.0));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF top(rect.center().x(), rect.top() + rect.height() * 0.3);
        painter.drawLine(top, QPointF(rect.center().x(), rect.bottom() - rect.height() * 0.08));
        painter.drawLine(QPointF(rect.left() + rect.width() * 0.3, rect.bottom() - rect.height() * 0.08),
                         QPointF(rect.right() - rect.width() * 0.3, rect.bottom() - rect.height() * 0.08));
        // Two arc sizes, 36% and 70% of the icon, both centred on the mast top. The span from -45
        // to 45 degrees draws the right side, and 135 to 225 the left.
        for (const qreal size : {0.36, 0.7}) {
            const QRectF arc(top.x() - rect.width() * size / 2, top.y() - rect.height() * size / 2, rect.width() * size,
                             rect.height() * size);
            painter.drawArc(arc, -45 * 16, 90 * 16);
            painter.drawArc(arc, 135 * 16, 90 * 16);
        }
        painter.setBrush(blue);
        painter.drawEllipse(top, rect.width() * 0.07, rect.height() * 0.07);
    }));
}

// A small handset with a screen: a Bluetooth device linked through a repeater.
QIcon DeviceIcon()
{
    return QIcon(new PaintedIconEngine([](QPainter& painter, const QRectF& rect, bool disabled) {
        const QColor body = Greyed(QColor(0x2e, 0x7d, 0x4f), disabled);
        const QRectF handset(rect.left() + rect.width() * 0.28, rect.top() + rect.height() * 0.08, rect.width() * 0.44,
                             rect.height() * 0.84);
        painter.setPen(Qt::NoPen);
        painter.setBrush(body);
        painter.drawRoundedRect(handset, rect.width() * 0.08, rect.width() * 0.08);
        painter.setBrush(Qt::white);
        // The screen is inset 15% on each side, 10% from the top and 35% from the bottom, which
        // leaves the lower body solid.
        painter.drawRect(
            handset.adjusted(handset.width() * 0.15, handset.height() * 0.1, -handset.width() * 0.15, -handset.height() * 0.35));
    }));
}

}  // namespace

QIcon NamedIcon(std::string_view name)
{
    using namespace ui::images;
    // The names from ui::images are checked first. Every other name falls through to a lettered
    // tile.
    if (name == kSignalGreen) return SignalSquare(QColor(0x00, 0xb0, 0x40));
    if (name == kSignalYellow) return SignalSquare(QColor(0xf0, 0xc0, 0x00));
    if (name == kSignalRed) return SignalSquare(QColor(0xe0, 0x20, 0x20));
    if (name == kSignalNone) return SignalSquare(std::nullopt);
    if (name == kRepeaterNode) return RepeaterNodeIcon();
    if (name == kDevice) return DeviceIcon();
    const QColor color = NamedIconColor(name);
    // Trimming keeps leading spaces from giving a blank letter; "  radio" gives "R", and an empty
    // or all-space name gives "?".
    const QString text = FromBytes(name).trimmed();
    const QString letter = text.isEmpty() ? QStringLiteral("?") : text.left(1).toUpper();
    // The colour and letter are captured by value because name is only a view. The engine and its
    // clones outlive this call.
    return QIcon(new PaintedIconEngine([color, letter](QPainter& painter, const QRectF& rect, bool disabled) {
        PaintTile(painter, rect, Greyed(color, disabled));
        PaintLetter(painter, rect, letter, Qt::white);
    }));
}

}  // namespace quarn::qt

#include "qt/painted_icons.h"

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

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(scale > 0 ? scale : 1.0);
        QPainter painter(&pixmap);
        const QSizeF logical = QSizeF(size) / pixmap.devicePixelRatio();
        paint(&painter, QRectF(QPointF(0, 0), logical).toRect(), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new PaintedIconEngine(painter_); }
    QString key() const override { return QStringLiteral("quarn-painted"); }

private:
    Painter painter_;
};

QColor Greyed(const QColor& color, bool disabled)
{
    if (!disabled) return color;
    const int grey = qGray(color.rgb());
    return QColor(grey, grey, grey);
}

void PaintTile(QPainter& painter, const QRectF& rect, const QColor& fill)
{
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
    font.setPixelSize(qMax(1, static_cast<int>(rect.height() * 0.62)));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, letter);
}

std::uint32_t Fnv1a(std::string_view text)
{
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
    return kPalette[Fnv1a(name) % kPalette.size()];
}

QIcon AppIcon()
{
    return QIcon(new PaintedIconEngine([](QPainter& painter, const QRectF& rect, bool disabled) {
        const QColor blue = Greyed(QColor(0x1f, 0x5f, 0xb0), disabled);
        PaintTile(painter, rect, blue);
        PaintLetter(painter, rect.adjusted(0, rect.height() * 0.08, -rect.width() * 0.12, 0), QStringLiteral("Q"), Qt::white);
        // A signal arc in the upper right corner.
        QPen arc(QColor(0xff, 0xd0, 0x40), qMax<qreal>(1.0, rect.width() / 14.0));
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        painter.setBrush(Qt::NoBrush);
        const QRectF corner(rect.right() - rect.width() * 0.42, rect.top() + rect.height() * 0.12, rect.width() * 0.3,
                            rect.height() * 0.3);
        painter.drawArc(corner, 0 * 16, 90 * 16);
        painter.drawArc(
            corner.adjusted(corner.width() * 0.3, corner.height() * 0.3, -corner.width() * 0.3, -corner.height() * 0.3), 0 * 16,
            90 * 16);
    }));
}

QIcon NamedIcon(std::string_view name)
{
    const QColor color = NamedIconColor(name);
    const QString text = FromBytes(name).trimmed();
    const QString letter = text.isEmpty() ? QStringLiteral("?") : text.left(1).toUpper();
    return QIcon(new PaintedIconEngine([color, letter](QPainter& painter, const QRectF& rect, bool disabled) {
        PaintTile(painter, rect, Greyed(color, disabled));
        PaintLetter(painter, rect, letter, Qt::white);
    }));
}

}  // namespace quarn::qt

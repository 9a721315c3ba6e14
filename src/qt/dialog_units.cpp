/*
 * Picks the font of a dialog template and turns dialog units into pixels the way the Windows
 * dialog manager does. ComputeBaseUnits measures the font once; DialogToPixels and
 * DialogSizeToPixels then scale each coordinate with MulDiv, dividing x by 4 and y by 8.
 */
#include "qt/dialog_units.h"

#include <QFontMetrics>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace quarn::qt {
namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kKorean = QStringLiteral("NanumGothic");

}  // namespace

QFont DialogFont(const ui::DialogTemplate& dialogTemplate, Language language)
{
    // The face name is compared case-insensitively; only "System" turns bold on.
    const bool system =
        QString::fromStdString(dialogTemplate.fontName).compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0;
    QFont font;
    if (language == Language::Korean) font.setFamilies({kKorean, kSans});
    else font.setFamilies({kSans, kKorean});
    // A template without a positive point size gets 9 points.
    font.setPointSize(dialogTemplate.fontPointSize > 0 ? dialogTemplate.fontPointSize : 9);
    font.setBold(system);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

BaseUnits ComputeBaseUnits(const QFont& font)
{
    static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(kAlphabet);
    // Halving width/26 + 1 averages over the 52 letters with halves rounded up: width 364 gives
    // (14+1)/2 = 7, width 390 gives (15+1)/2 = 8, where 390/52 is 7.5.
    return BaseUnits{(width / 26 + 1) / 2, metrics.height()};
}

int MulDiv(int a, int b, int c)
{
    // A zero divisor returns -1 instead of dividing.
    if (c == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // The sign is applied after rounding the magnitude: MulDiv(5, 7, 4) is (70+4)/8 = 9 for 8.75,
    // MulDiv(1, 6, 4) is 2 for 1.5, and MulDiv(-1, 6, 4) is -2.
    const std::int64_t magnitude = (std::llabs(product) * 2 + std::llabs(c)) / (std::llabs(c) * 2);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QRect DialogToPixels(const ui::Rect& rect, BaseUnits units)
{
    // A horizontal dialog unit is a quarter of the x base unit, a vertical one an eighth of the y
    // base unit.
    const int left = MulDiv(rect.x, units.x, 4);
    const int top = MulDiv(rect.y, units.y, 8);
    const int right = MulDiv(rect.x + rect.width, units.x, 4);
    const int bottom = MulDiv(rect.y + rect.height, units.y, 8);
    // With x unit 6, a rect at x 1 with width 1 runs from MulDiv(1, 6, 4) = 2 to MulDiv(2, 6, 4) =
    // 3, so it is 1 pixel wide, where converting the width alone would give 2.
    return QRect(left, top, right - left, bottom - top);
}

QSize DialogSizeToPixels(int width, int height, BaseUnits units)
{
    return QSize(MulDiv(width, units.x, 4), MulDiv(height, units.y, 8));
}

}  // namespace quarn::qt

// Dialog units to pixels from the dialog font, and the choice of that font.
#include "qt/dialog_units.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

namespace quarn::qt {
namespace {

// Builds a template that sets only the font name and point size and leaves every other field at
// its default, so each test varies just the font that DialogFont is given.
ui::DialogTemplate WithFont(const char* name, int points)
{
    ui::DialogTemplate dialogTemplate;
    dialogTemplate.fontName = name;
    dialogTemplate.fontPointSize = points;
    return dialogTemplate;
}

// Each case expects a * b / c with an exact half rounded away from zero. For example, 10 * 7 / 4 =
// 17.5 gives 18 and -10 * 7 / 4 = -17.5 gives -18, while 6 * 13 / 8 = 9.75 gives 10 by plain
// rounding to nearest.
TEST(DialogUnitsTest, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, result;
    };
    const Case cases[] = {
        {10, 7, 4, 18},                                    // 17.5
        {6, 13, 8, 10},                                    // 9.75
        {203, 6, 4, 305},                                  // 304.5
        {1, 1, 2, 1},                                      // 0.5
        {-1, 1, 2, -1},                                    // -0.5
        {-10, 7, 4, -18}, {0, 9, 4, 0}, {98, 13, 8, 159},  // 159.25
    };
    for (const Case& test : cases) {
        // The streamed operands name the failing case, because the table holds several cases with
        // the same shape.
        EXPECT_EQ(MulDiv(test.a, test.b, test.c), test.result) << test.a << "*" << test.b << "/" << test.c;
    }
}

TEST(DialogUnitsTest, EdgesAreConvertedEachOnItsOwn)
{
    // x converts horizontal values as x / 4 and y converts vertical values as y / 8. So top 6
    // gives 6 * 13 / 8 = 9.75, rounded to 10, and height 98 gives 159.25, rounded to 159.
    const BaseUnits units{7, 13};
    // Left 10 -> 17.5 -> 18, right 213 -> 372.75 -> 373: 355 wide (not 203 * 7 / 4 = 355.25).
    EXPECT_EQ(DialogToPixels(ui::Rect{10, 6, 203, 98}, units), QRect(18, 10, 355, 159));
    // Two neighbours with no gap in dialog units have no gap in pixels either.
    const QRect left = DialogToPixels(ui::Rect{3, 0, 5, 8}, units);
    // Both rectangles share the edge at 8 dialog units, which converts to 8 * 7 / 4 = 14. QRect's
    // right() is inclusive, so left.right() is 13 and adding 1 meets right.left() at 14.
    const QRect right = DialogToPixels(ui::Rect{8, 0, 5, 8}, units);
    EXPECT_EQ(left.right() + 1, right.left());
    // 223 * 7 / 4 = 390.25 gives 390 and 175 * 13 / 8 = 284.375 gives 284.
    EXPECT_EQ(DialogSizeToPixels(223, 175, units), QSize(390, 284));
}

TEST(DialogUnitsTest, BaseUnitsComeFromTheAlphabetAndTheFontHeight)
{
    const QFont font = DialogFont(WithFont("Arial", 9), Language::English);
    const QFontMetrics metrics(font);
    const BaseUnits units = ComputeBaseUnits(font);
    // The Windows rounding of the average: (sum / 26 + 1) / 2.
    const int whole = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // For example, a 340-pixel alphabet gives 340 / 26 = 13, then (13 + 1) / 2 = 7.
    EXPECT_EQ(units.x, (whole / 26 + 1) / 2);
    EXPECT_EQ(units.y, metrics.height());
    // A loose range, because the exact advance depends on the fonts installed where the test runs.
    EXPECT_GE(units.x, 4);
    EXPECT_LE(units.x, 12);
}

TEST(DialogUnitsTest, FontsArePickedByNameNotByTheMachine)
{
    struct Case {
        const char* name;
        Language language;
        const char* family;
        bool bold;
    };
    const Case cases[] = {
        {"Arial", Language::English, "Liberation Sans", false},
        {"System", Language::English, "Liberation Sans", true},
        {"MS Sans Serif", Language::English, "Liberation Sans", false},
        {"Arial", Language::Korean, "NanumGothic", false},
        {"System", Language::Korean, "NanumGothic", true},
    };
    for (const Case& test : cases) {
        const QFont font = DialogFont(WithFont(test.name, 10), test.language);
        // QFontInfo reports the family that was actually resolved, not the one requested, so this
        // checks what gets drawn.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(test.family)) << test.name;
        EXPECT_EQ(font.bold(), test.bold) << test.name;
        EXPECT_EQ(font.pointSize(), 10);
        // The Hangul fallback sits in the family list for English dialogs as well.
        EXPECT_TRUE(font.families().contains(QStringLiteral("NanumGothic"))) << "Hangul falls back to NanumGothic";
    }
    // The bold system face is wider than Arial at the same size, so its units are too.
    EXPECT_GT(ComputeBaseUnits(DialogFont(WithFont("System", 10), Language::English)).x,
              ComputeBaseUnits(DialogFont(WithFont("Arial", 9), Language::English)).x);
}

}  // namespace
}  // namespace quarn::qt

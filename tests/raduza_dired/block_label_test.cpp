#include "app/features/games/raduza_dired/presentation/game/block_label.h"

#include <gtest/gtest.h>

#include <QtMath>

namespace {
// True when no pixel of column `x` is drawn: text reaching that edge was cut.
bool columnIsClear(const QImage &image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(x, y)) != 0)
            return false;
    return true;
}
bool rowIsClear(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) != 0)
            return false;
    return true;
}
} // namespace

TEST(BlockLabel, TextIsDrawnWholeAndAShortOneKeepsTheBlocksSize)
{
    const QSizeF block(130, 50);
    const double ratio = 2;
    struct Case {
        QString text;
        bool widerThanBlock;
    };
    for (const Case &c : {Case{QStringLiteral("3 + 4"), false}, Case{QStringLiteral("(-12) - (-1) + 25"), true}}) {
        SCOPED_TRACE(c.text.toStdString());
        const QImage label = renderBlockLabel(c.text, block, ratio);
        EXPECT_EQ(label.height(), qCeil(block.height() * ratio));
        if (c.widerThanBlock)
            EXPECT_GT(label.width(), qCeil(block.width() * ratio));
        else
            EXPECT_EQ(label.width(), qCeil(block.width() * ratio));
        EXPECT_TRUE(columnIsClear(label, 0));
        EXPECT_TRUE(columnIsClear(label, label.width() - 1));
    }
}

// Only rows of ink and their transparent margin are drawn: every row left out is fully transparent, and a
// label without ink has none.
TEST(BlockLabel, InkRowsHoldEveryDrawnRow)
{
    const QImage label = renderBlockLabel(QStringLiteral("3 + 4"), QSizeF(130, 50));
    const QRect rows = labelInkRows(label);
    ASSERT_FALSE(rows.isNull());
    EXPECT_EQ(rows.width(), label.width());
    EXPECT_LT(rows.height(), label.height());
    for (int y = 0; y < label.height(); ++y) {
        const bool leftOutOrMargin = !rows.contains(0, y) || y < rows.top() + 8 || y > rows.bottom() - 8;
        if (leftOutOrMargin) {
            EXPECT_TRUE(rowIsClear(label, y)) << "row " << y;
        }
    }
    EXPECT_FALSE(rowIsClear(label, rows.top() + 8));
    EXPECT_FALSE(rowIsClear(label, rows.bottom() - 8));
    EXPECT_TRUE(labelInkRows(renderBlockLabel(QString(), QSizeF(130, 50))).isNull());
}

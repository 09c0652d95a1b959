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

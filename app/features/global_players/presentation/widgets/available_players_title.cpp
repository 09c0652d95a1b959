/*
 * Paints "Available Players" as one centred line: the first word filled with a gradient from
 * amber700 to gold, the second drawn in grey. Both the size hint and the painting measure the text
 * with the same font from titleFont().
 */
#include "app/features/global_players/presentation/widgets/available_players_title.h"

#include "app/core/theme/app_colors.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace {
const QString availableWord = QStringLiteral("Available ");
const QString playersWord = QStringLiteral("Players");
} // namespace

AvailablePlayersTitle::AvailablePlayersTitle(QWidget *parent) : ScaledWidget(parent)
{
    setAccessibleName(text());
}

QFont AvailablePlayersTitle::titleFont() const
{
    QFont font = this->font();
    // The pixel size is kept at least 1, since a scaled size of zero is not a valid pixel size.
    font.setPixelSize(std::max(1, px(pick(26, 20))));
    font.setWeight(QFont::Black);
    return font;
}

QSize AvailablePlayersTitle::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    // The 2-pixel margin on each axis keeps the rounded-up text box from clipping its edges.
    return QSize(qCeil(metrics.horizontalAdvance(availableWord + playersWord)) + 2, qCeil(metrics.height()) + 2);
}

void AvailablePlayersTitle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const double total = metrics.horizontalAdvance(availableWord + playersWord);
    // Both words are centred as one run, and the baseline is placed so that the line's full height
    // is centred vertically.
    const double x = (width() - total) / 2;
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const double first = metrics.horizontalAdvance(availableWord);
    // The gradient spans only the first word's width, so its colour runs from amber700 at its left
    // edge to gold at its right.
    QLinearGradient gold(QPointF(x, 0), QPointF(x + first, 0));
    gold.setColorAt(0, AppColors::amber700());
    gold.setColorAt(1, AppColors::gold());
    QPainterPath available;
    available.addText(QPointF(x, baseline), font, availableWord);
    p.fillPath(available, gold);
    p.setFont(font);
    p.setPen(AppColors::grey500());
    p.drawText(QPointF(x + first, baseline), playersWord);
}

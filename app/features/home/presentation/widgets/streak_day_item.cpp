/*
 * Paints one day of the streak week: a short label above a circle. A played day gets an orange
 * disc with a check, today gets an orange ring with the day number, and any other day gets a plain
 * circle with the number. Played wins over today. Everything is drawn at its design size and
 * scaled down as one piece when the row gives less room. sizeHint asks for exactly that design
 * size.
 */
#include "app/features/home/presentation/widgets/streak_day_item.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/features/home/presentation/widgets/home_palette.h"
#include "app/shared/widgets/typography/app_icon.h"

#include <QPainter>

namespace {
// Design-unit space between the label band and the circle.
constexpr double labelGap = 6;
}

StreakDayItem::StreakDayItem(StreakWeekDay day, bool large, QWidget *parent)
    : ScaledWidget(parent), m_day(std::move(day)), m_large(large)
{
    // Screen readers hear the label and the day number joined by a space, since the painted check
    // or ring carries no text of its own.
    setAccessibleName(m_day.label + QLatin1Char(' ') + m_day.dayNumber);
}

StreakDayItem::Look StreakDayItem::look() const
{
    // Checked first, so a played today shows the check, not the today ring.
    if (m_day.played)
        return Look::played;
    if (m_day.isToday)
        return Look::today;
    return Look::other;
}

// Two units of margin on each side of the circle leave room for the played shadow and the ring's
// stroke. The label band is 1.3 times the label font size.
QSize StreakDayItem::sizeHint() const { return QSize(px(circle() + 4), px(labelSize() * 1.3 + labelGap + circle() + 4)); }

void StreakDayItem::paintEvent(QPaintEvent *)
{
    // Drawn at the design size and scaled down as one piece when the row gives it less room.
    const QSizeF natural(pxf(circle() + 4), pxf(labelSize() * 1.3 + labelGap + circle() + 4));
    // Capped at 1, so the drawing shrinks but never grows. Example: a natural width of 44 in a
    // 33-pixel slot gives 0.75, and the translate centres the smaller drawing.
    const double fit = std::min({1.0, width() / natural.width(), height() / natural.height()});
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate((width() - natural.width() * fit) / 2, (height() - natural.height() * fit) / 2);
    p.scale(fit, fit);

    const QString family = theme().fontFamily;
    p.setFont(AppFonts::font(family, pxf(labelSize()), 700));
    // Future days get a lighter label than past days and today.
    p.setPen(m_day.isFuture ? HomePalette::slate().lighter(140) : theme().colorScheme.onSurface);
    p.drawText(QRectF(0, 0, natural.width(), pxf(labelSize() * 1.3)), Qt::AlignCenter, m_day.label);

    const double d = pxf(circle());
    const QRectF ring(pxf(2), pxf(labelSize() * 1.3 + labelGap), d, d);
    switch (look()) {
    case Look::played: {
        p.setPen(Qt::NoPen);
        p.setBrush(HomePalette::playedShadow());
        // The shadow is drawn first, 3 units lower, so the face covers all of it except the bottom
        // edge.
        p.drawEllipse(ring.translated(0, pxf(3)));
        p.setBrush(HomePalette::flameOrange());
        p.drawEllipse(ring);
        AppIcon::paint(p, ring, QStringLiteral("check"), d * 0.6, Qt::white);
        break;
    }
    case Look::today:
        p.setPen(QPen(HomePalette::flameOrange(), pxf(2)));
        p.setBrush(Qt::white);
        // Inset by half of the 2-unit pen, so the stroke stays inside the ring's box.
        p.drawEllipse(ring.adjusted(pxf(1), pxf(1), -pxf(1), -pxf(1)));
        p.setPen(theme().colorScheme.onSurface);
        p.setFont(AppFonts::font(family, d * 0.38, 700));
        p.drawText(ring, Qt::AlignCenter, m_day.dayNumber);
        break;
    case Look::other:
        p.setPen(QPen(HomePalette::dayIdleBorder(), pxf(1)));
        p.setBrush(HomePalette::dayIdle());
        // Inset by half of the 1-unit pen, for the same reason as the today ring.
        p.drawEllipse(ring.adjusted(pxf(0.5), pxf(0.5), -pxf(0.5), -pxf(0.5)));
        p.setPen(HomePalette::slate());
        p.setFont(AppFonts::font(family, d * 0.38, 600));
        p.drawText(ring, Qt::AlignCenter, m_day.dayNumber);
        break;
    }
}

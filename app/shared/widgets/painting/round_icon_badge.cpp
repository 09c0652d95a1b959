/*
 * Paints a round badge of fixed size: a disc in the tint at `m_tintOpacity`, with the symbol
 * centred on it in the full tint.
 */
#include "app/shared/widgets/painting/round_icon_badge.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/typography/app_icon.h"

#include <QPainter>

RoundIconBadge::RoundIconBadge(QString icon, QColor tint, double size, double iconSize, double tintOpacity)
    : m_icon(std::move(icon)), m_tint(tint), m_size(size), m_iconSize(iconSize), m_tintOpacity(tintOpacity)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize RoundIconBadge::sizeHint() const { return QSize(px(m_size), px(m_size)); }

void RoundIconBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withOpacity(m_tint, m_tintOpacity));
    // The disc fills the whole widget rect, so it stays round only while the widget is square, as
    // the fixed policy with a square size hint keeps it.
    p.drawEllipse(QRectF(rect()));
    const double s = pxf(m_iconSize);
    // Centred by halving the space left on each axis: a 40-pixel widget with a 20-pixel symbol
    // puts its box at (10, 10).
    AppIcon::paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), m_icon, s, m_tint);
}

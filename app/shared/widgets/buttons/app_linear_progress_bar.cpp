/*
 * Paints a horizontal progress bar from a stored value, colour, design height and optional track
 * colour; each setter stores its value and repaints. Each paint draws the full-width track. Then,
 * only when the clamped fill is wider than zero, it draws the fill with a faint dark outline and a
 * translucent white strip along its top.
 */
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/clippers/smooth_rect.h"

#include <QPainter>

#include <cmath>

AppLinearProgressBar::AppLinearProgressBar(double value, QColor color, double height, std::optional<QColor> background,
                                           QWidget *parent)
    : ScaledWidget(parent), m_value(value), m_color(color), m_height(height), m_background(background)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AppLinearProgressBar::setValue(double value)
{
    m_value = value;
    update();
}

void AppLinearProgressBar::setColor(QColor color)
{
    m_color = color;
    update();
}

QColor AppLinearProgressBar::trackColor() const
{
    // With no track colour given, the track is grey500 at 20 % opacity.
    return m_background.value_or(AppColors::withOpacity(AppColors::grey500(), 0.2));
}

double AppLinearProgressBar::fillWidth() const
{
    // NaN counts as 0. A value of 0.25 on a 200 px bar gives 50 px; 1.4 gives the full 200.
    const double v = std::isnan(m_value) ? 0.0 : std::clamp(m_value, 0.0, 1.0);
    return v * width();
}

// 100 design units is only a preference; the expanding width policy lets layouts stretch it.
QSize AppLinearProgressBar::sizeHint() const { return QSize(px(100), px(m_height)); }

void AppLinearProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    const double r = pxf(cornerRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor());
    p.drawPath(SmoothRect::path(QRectF(0, 0, width(), h), CornerRadii::all(r), smoothing));
    const double w = fillWidth();
    // At zero progress only the track is drawn.
    if (w <= 0)
        return;
    const QRectF fill(0, 0, w, h);
    p.setPen(QPen(AppColors::withOpacity(AppColors::black(), 0.1), pxf(1)));
    p.setBrush(m_color);
    // Inset by half a pixel so the 1-unit outline lies within the fill.
    p.drawPath(SmoothRect::path(fill.adjusted(0.5, 0.5, -0.5, -0.5), CornerRadii::all(r), smoothing));
    // The strip starts 4 units in and 2 down and is 8 units narrower than the fill, with 20 % of
    // the bar's height. With h=20 and w=100 at scale 1 it is (4,2,92,4), and it is skipped when
    // the fill is 8 units or narrower.
    const QRectF strip(pxf(4), pxf(2), w - pxf(8), 0.2 * h);
    if (strip.width() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withOpacity(AppColors::white(), 0.3));
        // Its corners are capped at half the strip's height.
        const double sr = std::min(r, strip.height() / 2);
        p.drawRoundedRect(strip, sr, sr);
    }
}

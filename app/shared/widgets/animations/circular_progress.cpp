/*
 * Paints a 270-degree arc whose start angle follows an endless one-second animation. The animation
 * runs only while the widget is shown.
 */
#include "app/shared/widgets/animations/circular_progress.h"

#include <QPainter>
#include <QVariantAnimation>

CircularProgress::CircularProgress(double size, double strokeWidth, QColor color, QWidget *parent)
    : ScaledWidget(parent), m_size(size), m_stroke(strokeWidth), m_color(color), m_anim(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(1000);
    // A loop count of -1 repeats forever, and each value change only schedules a repaint.
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize CircularProgress::sizeHint() const { return QSize(px(m_size), px(m_size)); }

void CircularProgress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double stroke = pxf(m_stroke);
    // The box is the largest centred square minus one stroke width, so half the round-capped pen
    // fits on each side.
    const double d = qMin(width(), height()) - stroke;
    const QRectF box((width() - d) / 2, (height() - d) / 2, d, d);
    QPen pen(m_color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double v = m_anim->currentValue().isValid() ? m_anim->currentValue().toDouble() : 0;
    // Angles are in sixteenths of a degree, and negative values turn clockwise. For example, v =
    // 0.25 starts the arc at -1440 (-90°), and it spans 4320 (270°).
    p.drawArc(box, qRound(-v * 360 * 16), 270 * 16);
}

void CircularProgress::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    m_anim->start();
}

void CircularProgress::hideEvent(QHideEvent *event)
{
    ScaledWidget::hideEvent(event);
    m_anim->stop();
}

/*
 * Dims the whole widget and draws the current number, scaled and faded according to a
 * QVariantAnimation whose value is the elapsed milliseconds. Each change of the animation's value
 * repaints the widget. setValue restarts that clock. paintEvent turns the elapsed time into a
 * scale with popScale and an opacity with popOpacity. The mouse handlers accept presses and
 * releases so they go no further.
 */
#include "app/shared/widgets/game/countdown_layer.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_theme.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

CountdownLayer::CountdownLayer(QWidget *parent) : ScaledWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("CountdownLayer"));
    m_animation->setStartValue(0.0);
    // The start and end values match the duration, so the animation's value is the elapsed time in
    // milliseconds, from 0 to 600 + 300 = 900.
    m_animation->setEndValue(static_cast<double>(kFadeStartMs + kFadeMs));
    m_animation->setDuration(kFadeStartMs + kFadeMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setAccessibleName(QString::number(m_value));
}

void CountdownLayer::setLook(Look look)
{
    m_look = std::move(look);
    update();
}

void CountdownLayer::setValue(int value)
{
    // The same number is skipped only while the layer is visible; a hidden layer set to the same
    // number replays its pop.
    if (value == m_value && isVisible())
        return;
    m_value = value;
    setAccessibleName(QString::number(value));
    // Stopping and rewinding first makes a number that arrives mid-pop start over from 0.
    m_animation->stop();
    m_animation->setCurrentTime(0);
    m_animation->start();
    update();
}

double CountdownLayer::popScale(double ms)
{
    // Built once: this runs for every painted frame of the countdown.
    static const QEasingCurve elastic = [] {
        QEasingCurve curve(QEasingCurve::OutElastic);
        curve.setAmplitude(1.0);
        curve.setPeriod(0.4);
        return curve;
    }();
    // Progress is clamped over the 400 ms pop: scale 0.3 at 0 ms and 1.0 from 400 ms on, and the
    // elastic curve can overshoot 1 in between.
    return 0.3 + 0.7 * elastic.valueForProgress(std::clamp(ms / kPopMs, 0.0, 1.0));
}

// Full opacity until 600 ms, then a linear fade: 750 ms gives 0.5, and 900 ms or later gives 0.
double CountdownLayer::popOpacity(double ms) { return 1.0 - std::clamp((ms - kFadeStartMs) / kFadeMs, 0.0, 1.0); }

void CountdownLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::black87());
    // Pictures taken with instant animations show each number as it stands once popped in.
    const double ms = AppMotion::animationsInstant() ? kPopMs : m_animation->currentValue().toDouble();
    const double grow = popScale(ms);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(popOpacity(ms));
    // The origin moves to the centre before scaling, so the number grows from the middle; the text
    // box is then laid around that origin.
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(grow, grow);
    const QString family = m_look.fontFamily.isEmpty() ? theme().fontFamily : m_look.fontFamily;
    p.setFont(AppFonts::font(family, pxf(m_look.numberSize), 900));
    p.setPen(AppColors::orange());
    p.drawText(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), Qt::AlignCenter, QString::number(m_value));
}

// Accepting the press and the release keeps them from reaching widgets beneath the layer.
void CountdownLayer::mousePressEvent(QMouseEvent *event) { event->accept(); }

void CountdownLayer::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

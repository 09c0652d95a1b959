#include "app/shared/widgets/game/countdown_layer.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/app_colors.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

CountdownLayer::CountdownLayer(QWidget *parent) : ScaledWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("CountdownLayer"));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(static_cast<double>(kFadeStartMs + kFadeMs));
    m_animation->setDuration(kFadeStartMs + kFadeMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setAccessibleName(QString::number(m_value));
}

void CountdownLayer::setValue(int value)
{
    m_value = value;
    setAccessibleName(QString::number(value));
    m_animation->stop();
    m_animation->setCurrentTime(0);
    m_animation->start();
    update();
}

void CountdownLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::withOpacity(AppColors::black(), 0.87));
    // With instant animations the number stands at its full size, neither popping in nor fading.
    const double ms = AppMotion::animationsInstant() ? kPopMs : m_animation->currentValue().toDouble();
    static const QEasingCurve elastic(QEasingCurve::OutElastic);
    const double grow = 0.3 + 0.7 * elastic.valueForProgress(std::clamp(ms / kPopMs, 0.0, 1.0));
    const double fade = 1.0 - std::clamp((ms - kFadeStartMs) / kFadeMs, 0.0, 1.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(fade);
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(grow, grow);
    p.setFont(AppFonts::font(theme().fontFamily, pxf(m_numberSize), 900));
    p.setPen(AppColors::orange());
    p.drawText(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), Qt::AlignCenter, QString::number(m_value));
}

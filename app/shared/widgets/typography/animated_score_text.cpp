/*
 * Shows an integer as themed text that counts from the shown number to each new value. A linear
 * QVariantAnimation drives the count, and each step is rounded to the nearest whole number and
 * written out as text.
 */
#include "app/shared/widgets/typography/animated_score_text.h"

#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_theme.h"

#include <QVariantAnimation>

#include <cmath>

AnimatedScoreText::AnimatedScoreText(int value, double fontSize, QColor color, QWidget *parent)
    : AppText(QString::number(value), AppTextVariant::titleLarge, parent), m_value(value), m_shown(value),
      m_anim(new QVariantAnimation(this))
{
    setFontWeight(900);
    setFontSize(fontSize);
    setColor(color);
    m_anim->setEasingCurve(QEasingCurve::Linear);
    connect(m_anim, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { showNumber(static_cast<int>(std::lround(v.toDouble()))); });
}

void AnimatedScoreText::showNumber(int v)
{
    m_shown = v;
    setText(QString::number(v));
}

void AnimatedScoreText::setValue(int value)
{
    // Setting the value it already targets leaves a running count undisturbed.
    if (value == m_value)
        return;
    m_value = value;
    // A change during a run starts a new run from the number shown now.
    m_anim->stop();
    // E.g. when counting 0 to 100 with 40 shown and 50 arrives, the new run goes from 40 to 50.
    m_anim->setStartValue(double(m_shown));
    m_anim->setEndValue(double(value));
    m_anim->setDuration(AppMotion::effective(theme().motion.countUp));
    m_anim->start();
}

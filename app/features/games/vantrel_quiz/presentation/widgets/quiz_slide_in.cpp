/*
 * Drives the staggered entrance of a question's options from one QVariantAnimation. QuizSlideIn
 * holds the animation value and pushes it to every wrapped slot still alive, and each slot turns
 * that value into its own sideways offset and fade. Slots are held through QPointer, so deleted
 * ones are skipped instead of touched.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_slide_in.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"

#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

QuizSlideInterval quizOptionSlideInterval(int index)
{
    // Index 2 moves from 0.24 to 0.79; index 5 and any higher index move from 0.6 to 1.0.
    const int i = std::clamp(index, 0, 5);
    const double begin = std::min(0.12 * i, 0.7);
    return {begin, std::min(begin + 0.55, 1.0)};
}

double quizOptionSlideOffset(int index, double t)
{
    const QuizSlideInterval iv = quizOptionSlideInterval(index);
    // t is rescaled to the option's own interval and clamped; index 1 at t = 0.395 gives local
    // 0.5, eased 0.875, and an offset of about 0.044.
    const double local = std::clamp((t - iv.begin) / (iv.end - iv.begin), 0.0, 1.0);
    return 0.35 * (1.0 - AppCurves::easeOutCubic().valueForProgress(local));
}

QuizSlideInSlot::QuizSlideInSlot(QWidget *child, int index, QWidget *parent)
    : ScaledWidget(parent), m_child(child), m_index(index), m_effect(new QGraphicsOpacityEffect(this))
{
    setSizePolicy(child->sizePolicy());
    child->setParent(this);
    child->show();
    // The effect starts disabled, so the slot paints at full opacity until setAnimationValue
    // switches the effect on.
    m_effect->setEnabled(false);
    setGraphicsEffect(m_effect);
    setFocusProxy(child);
}

double QuizSlideInSlot::opacity() const { return m_effect->isEnabled() ? m_effect->opacity() : 1.0; }

void QuizSlideInSlot::setAnimationValue(double t)
{
    m_offset = quizOptionSlideOffset(m_index, t);
    m_effect->setOpacity(std::clamp(t, 0.0, 1.0));
    // The effect is switched off at t = 1, so a settled slot paints without the opacity effect.
    m_effect->setEnabled(t < 1.0);
    placeChildren();
}

void QuizSlideInSlot::placeChildren()
{
    if (m_child)
        m_child->setGeometry(qRound(m_offset * width()), 0, width(), height());
}

QSize QuizSlideInSlot::sizeHint() const { return m_child ? m_child->sizeHint() : QSize(); }
QSize QuizSlideInSlot::minimumSizeHint() const { return m_child ? m_child->minimumSizeHint() : QSize(); }
bool QuizSlideInSlot::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }
int QuizSlideInSlot::heightForWidth(int width) const { return m_child ? m_child->heightForWidth(width) : 0; }

QuizSlideIn::QuizSlideIn(QObject *parent) : QObject(parent), m_anim(new QVariantAnimation(this))
{
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_value = v.toDouble();
        apply();
    });
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        m_value = 1;
        apply();
    });
}

QuizSlideInSlot *QuizSlideIn::wrap(QWidget *option, int index)
{
    auto *slot = new QuizSlideInSlot(option, index);
    // A new slot takes the current value, so options wrapped after the animation has ended appear
    // already settled.
    slot->setAnimationValue(m_value);
    m_slots << slot;
    return slot;
}

void QuizSlideIn::clear() { m_slots.clear(); }

void QuizSlideIn::restart()
{
    m_anim->stop();
    m_value = 0;
    apply();
    // A zero effective duration skips the animation and jumps straight to the end state.
    m_anim->setDuration(AppMotion::effective(durationMs));
    if (m_anim->duration() == 0) {
        m_value = 1;
        apply();
        return;
    }
    m_anim->start();
}

void QuizSlideIn::apply()
{
    for (const QPointer<QuizSlideInSlot> &slot : std::as_const(m_slots))
        if (slot)
            slot->setAnimationValue(m_value);
}

/*
 * Replaces one child with another. setChild snapshots the outgoing child and disposes of it, then
 * an animation moves m_t from 0 to 1. placeChildren maps m_t to the new child's opacity and
 * offset, and paintEvent draws the fading snapshot beneath it.
 */
#include "app/shared/widgets/animations/cross_fade.h"

#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/layout/widget_disposal.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

CrossFade::CrossFade(Motion motion, QWidget *parent)
    : ScaledWidget(parent), m_motion(std::move(motion)), m_anim(new QVariantAnimation(this))
{
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toDouble();
        placeChildren();
    });
    // This pins m_t at exactly 1, so the snapshot is dropped and the effect turned off even if the
    // last value fell short.
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        m_t = 1;
        placeChildren();
    });
}

void CrossFade::setChild(QWidget *child)
{
    m_anim->stop();
    // A snapshot is taken only when the old child was visible and non-empty; otherwise the new
    // child appears at once.
    const bool fade = m_child && m_child->isVisible() && !m_child->size().isEmpty();
    m_old = fade ? m_child->grab() : QPixmap();
    if (m_child) {
        m_child->setGraphicsEffect(nullptr);
        discardWidget(m_child);
    }
    m_child = child;
    m_effect = nullptr;
    if (child) {
        child->setParent(this);
        child->setGeometry(rect());
        m_effect = new QGraphicsOpacityEffect(child);
        child->setGraphicsEffect(m_effect);
        child->show();
    }
    updateGeometry();
    const int ms = AppMotion::effective(m_motion.durationMs);
    // When there is no fade, or the motion is reduced to 0 ms, m_t starts at 1 and no animation
    // runs.
    m_t = (!fade || ms == 0) ? 1 : 0;
    placeChildren();
    if (m_t < 1) {
        m_anim->setDuration(ms);
        m_anim->start();
    }
}

void CrossFade::placeChildren()
{
    // At the end the snapshot is released, so isFading turns false and paintEvent draws nothing
    // more.
    if (m_t >= 1)
        m_old = QPixmap();
    if (m_child) {
        const double in = m_motion.in.valueForProgress(m_t);
        // For example, rise 0.25, height 200 and in = 0.5 place the child qRound(0.5 × 0.25 × 200)
        // = 25 px below its place.
        m_child->setGeometry(0, qRound((1 - in) * m_motion.rise * height()), width(), height());
        if (m_effect) {
            m_effect->setOpacity(in);
            m_effect->setEnabled(m_t < 1);
        }
    }
    update();
}

QSize CrossFade::sizeHint() const { return m_child ? m_child->sizeHint() : QSize(); }
QSize CrossFade::minimumSizeHint() const { return m_child ? m_child->minimumSizeHint() : QSize(); }
bool CrossFade::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }
int CrossFade::heightForWidth(int width) const { return m_child ? m_child->heightForWidth(width) : 0; }

void CrossFade::paintEvent(QPaintEvent *)
{
    if (m_old.isNull())
        return;
    QPainter p(this);
    p.setOpacity(1.0 - m_motion.out.valueForProgress(m_t));
    const QSizeF s = m_old.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), m_old);
}

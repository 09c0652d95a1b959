/*
 * Switches between a placeholder and content by cross-fading them. Both views become hidden
 * children. show() makes the chosen view current, keeps the previous one as outgoing, and runs one
 * 0..1 animation that raises the incoming view's opacity while lowering the outgoing one's.
 * finishFade ends any fade at once: it removes the effects, hides the outgoing view, and deletes
 * it if neither slot still holds it. Each switch first finishes the previous fade, so at most two
 * views are visible.
 */
#include "app/shared/widgets/states/shimmer_loading.h"

#include "app/core/theme/app_motion.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

ShimmerLoading::ShimmerLoading(bool isLoading, QWidget *placeholder, QWidget *content, QWidget *parent)
    : ScaledWidget(parent), m_loading(isLoading), m_anim(new QVariantAnimation(this))
{
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    // The incoming view gets opacity t and the outgoing view 1 - t; at t = 0.25 they show 0.25 and
    // 0.75.
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double t = v.toDouble();
        if (m_inEffect)
            m_inEffect->setOpacity(t);
        if (m_outEffect)
            m_outEffect->setOpacity(1 - t);
    });
    // A fade that runs to its end is cleaned up exactly like one cut short by a new switch.
    connect(m_anim, &QVariantAnimation::finished, this, &ShimmerLoading::finishFade);
    m_placeholder = placeholder;
    m_content = content;
    adopt(placeholder);
    adopt(content);
    QWidget *first = m_loading ? placeholder : content;
    m_shown = first;
    if (first)
        first->show();
    placeChildren();
}

void ShimmerLoading::adopt(QWidget *view)
{
    if (!view)
        return;
    view->setParent(this);
    view->hide();
}

double ShimmerLoading::opacityOf(const QWidget *view) const
{
    if (view == m_shown && m_inEffect)
        return m_inEffect->opacity();
    if (view == m_outgoing && m_outEffect)
        return m_outEffect->opacity();
    // Outside a fade, a view counts as fully shown when it is visible and as not shown otherwise.
    return view && view->isVisible() ? 1.0 : 0.0;
}

void ShimmerLoading::setLoading(bool loading)
{
    m_loading = loading;
    show(loading ? m_placeholder : m_content);
}

void ShimmerLoading::setPlaceholder(QWidget *placeholder)
{
    if (placeholder == m_placeholder)
        return;
    QPointer<QWidget> old = m_placeholder;
    m_placeholder = placeholder;
    adopt(placeholder);
    if (m_loading)
        show(placeholder);
    // The old view is deleted here only if it is neither on screen nor fading out; otherwise
    // finishFade deletes it later, since neither slot holds it anymore.
    if (old && old != m_shown && old != m_outgoing)
        old->deleteLater();
}

void ShimmerLoading::setContent(QWidget *content)
{
    if (content == m_content)
        return; // the same view again: no fade
    QPointer<QWidget> old = m_content;
    m_content = content;
    adopt(content);
    if (!m_loading)
        show(content);
    if (old && old != m_shown && old != m_outgoing)
        old->deleteLater();
}

void ShimmerLoading::show(QWidget *view)
{
    if (view == m_shown)
        return;
    // Finishing first frees m_outgoing and strips any leftover effect before the views are
    // reassigned.
    finishFade();
    m_outgoing = m_shown;
    m_shown = view;
    // With the kit's motion instant there is no fade: the new view replaces the old one at once, without a frame
    // of both.
    const int ms = AppMotion::effective(fadeMs);
    if (m_outgoing && ms > 0) {
        m_outEffect = new QGraphicsOpacityEffect(m_outgoing);
        m_outEffect->setOpacity(1);
        m_outgoing->setGraphicsEffect(m_outEffect);
    }
    if (m_shown) {
        if (ms > 0) {
            m_inEffect = new QGraphicsOpacityEffect(m_shown);
            m_inEffect->setOpacity(0);
            m_shown->setGraphicsEffect(m_inEffect);
        }
        m_shown->show();
        m_shown->raise();
    }
    // With instant motion, this immediately hides and, if it is unheld, deletes the outgoing view.
    if (ms == 0)
        finishFade();
    placeChildren();
    if (ms > 0) {
        m_anim->stop();
        m_anim->setDuration(ms);
        m_anim->start();
    }
}

void ShimmerLoading::finishFade()
{
    if (m_anim->state() == QAbstractAnimation::Running)
        m_anim->stop();
    if (m_shown)
        m_shown->setGraphicsEffect(nullptr); // deletes the effect
    if (m_outgoing) {
        m_outgoing->setGraphicsEffect(nullptr);
        m_outgoing->hide();
        // A replaced view that was only kept for its fade goes now.
        if (m_outgoing != m_placeholder && m_outgoing != m_content)
            m_outgoing->deleteLater();
    }
    m_outgoing = nullptr;
}

QSize ShimmerLoading::sizeHint() const { return m_shown ? m_shown->sizeHint() : QSize(); }

void ShimmerLoading::placeChildren()
{
    // The current view and the outgoing view both cover the whole widget, so they overlap during
    // the fade.
    for (QWidget *w : {m_shown.data(), m_outgoing.data()})
        if (w)
            w->setGeometry(rect());
}

/*
 * Wraps one child and shifts it right by up to maxShift design units while the mouse is over it.
 * The hover amount m_t is animated between 0 and 1. At each step placeChildren moves the child and
 * hands m_t to the builder, which restyles the child and may repaint other widgets. The child is
 * kept maxShift narrower than the nudge, and the size hints add that room back.
 */
#include "app/shared/widgets/buttons/hover_nudge.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/theme_scope.h"
#include "app/shared/widgets/layout/scale_context.h"

#include <QEvent>
#include <QVariantAnimation>

HoverNudge::HoverNudge(Builder builder, QWidget *child, bool clickable, QWidget *parent)
    : ScaledWidget(parent), m_builder(std::move(builder)), m_child(child), m_anim(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_Hover, true);
    // Only the cursor shows clickability; the nudge handles no clicks itself.
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_anim->setEasingCurve(AppCurves::easeOutCubic());
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toDouble();
        placeChildren();
    });
    // A null child is allowed; the QPointer also clears if the child is deleted later.
    if (m_child) {
        m_child->setParent(this);
        followLayoutRequests(m_child, LayoutAnswer::grow);
        m_child->show();
    }
    // The first placement also calls the builder once with t=0.
    placeChildren();
}

BoxShadow HoverNudge::shadow(const QWidget *context, double t)
{
    const double s = ScaleContext::scaleOf(context);
    // Each part grows linearly with t. At t=0.5 and scale 2: opacity 0.05, offset 4 px down, blur
    // 8 px.
    return BoxShadow{AppColors::withOpacity(ThemeScope::of(context).primaryColor, 0.1 * t), QPointF(0, 4 * t * s),
                     8 * t * s};
}

void HoverNudge::setHovered(bool hovered)
{
    // Repeated enter or leave without a change is ignored.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_anim->stop();
    // Starts from the present m_t, so leaving at t=0.6 runs from 0.6 back to 0 without a jump.
    m_anim->setStartValue(m_t);
    m_anim->setEndValue(hovered ? 1.0 : 0.0);
    m_anim->setDuration(AppMotion::effective(theme().motion.hoverNudge));
    m_anim->start();
}

void HoverNudge::placeChildren()
{
    if (!m_child)
        return;
    // The child keeps room for the full shift so it is never cut at the right.
    const int room = px(maxShift);
    // At width 300, scale 1 and t=0.5: x=2, width 296.
    m_child->setGeometry(qRound(pxf(maxShift) * m_t), 0, qMax(0, width() - room), height());
    // Called at every step, not only at the ends.
    if (m_builder)
        m_builder(this, m_t, m_child);
}

QSize HoverNudge::sizeHint() const
{
    const QSize c = m_child ? m_child->sizeHint() : QSize();
    return QSize(c.width() + px(maxShift), c.height());
}

bool HoverNudge::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }
int HoverNudge::heightForWidth(int width) const
{
    // Without a child the height is 0.
    return m_child ? m_child->heightForWidth(width - px(maxShift)) : 0;
}

void HoverNudge::enterEvent(QEnterEvent *event)
{
    ScaledWidget::enterEvent(event);
    setHovered(true);
}

void HoverNudge::leaveEvent(QEvent *event)
{
    ScaledWidget::leaveEvent(event);
    setHovered(false);
}

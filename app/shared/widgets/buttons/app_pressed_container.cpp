/*
 * Drives the pressable block's motion. m_current holds the face offset and the edge offset below
 * it, in design units. An animation moves it between rest (0, depth), pressed (depth, 0) and
 * lifted (-2, depth+2). faceRectAt turns that into pixels; placeChild uses it to put the child
 * inside the face with padding, and faceShape uses it to paint. While the face rises above its
 * given place, the widget grows upward by m_reach pixels. m_settingReach marks that self-made
 * geometry change, so move and resize events can tell it from a new place given by a layout, which
 * resets the reach.
 */
#include "app/shared/widgets/buttons/app_pressed_container.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/hosted_child.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

AppPressedContainer::AppPressedContainer(QWidget *child, QColor color, QWidget *parent)
    : PressableWidget(parent), m_color(color), m_anim(new QVariantAnimation(this))
{
    // Starts at rest: face in place, edge showing depth units beneath it.
    m_current = QPointF(0, m_depth);
    // The child moves with the face at every step.
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_current = v.toPointF();
        placeChild();
        update();
    });
    // Once the face has settled, the extra reach above may no longer be needed.
    connect(m_anim, &QAbstractAnimation::finished, this, [this] { refreshReach(); });
    // The block serves cards as well as buttons: a card is read by what it shows until it is given an action.
    setSurface(true);
    setChild(child);
}

void AppPressedContainer::setChild(QWidget *child)
{
    HostedChild::replace(this, m_child, child);
    followLayoutRequests(m_child, LayoutAnswer::grow);
    updateGeometry();
    placeChild();
}

void AppPressedContainer::setColor(QColor color) { m_color = color; update(); }
void AppPressedContainer::setShadowColor(std::optional<QColor> color) { m_shadowColor = color; update(); }
void AppPressedContainer::setRadius(double radius) { m_radius = radius; update(); }
void AppPressedContainer::setBorderRadius(std::optional<CornerRadii> radii) { m_borderRadius = radii; update(); }
void AppPressedContainer::setSmoothing(double smoothing) { m_smoothing = smoothing; update(); }
// Padding changes size hints and the child's place, not painting.
void AppPressedContainer::setPadding(QMarginsF padding) { m_padding = padding; updateGeometry(); placeChild(); }

void AppPressedContainer::setDepth(double depth)
{
    m_depth = depth;
    m_anim->stop();
    // Jumps straight to the target of the present state, with no animation. With depth 6: pressed
    // with an action gives (6,0); hovered with lift 2 gives (-2,8).
    m_current = QPointF(isPressed() && hasOnTap() ? depth : -lift(), isPressed() && hasOnTap() ? 0 : depth + lift());
    updateGeometry();
    placeChild();
    update();
}

void AppPressedContainer::setEnableHover(bool enable)
{
    m_enableHover = enable;
    retarget();
}

// Example: face (1.0, 0.5, 0.0, alpha 0.5) gives (0.8, 0.4, 0.0, alpha 0.6).
QColor AppPressedContainer::derivedEdgeColor(QColor face)
{
    // 20 % of the way towards opaque black: each colour channel times 0.8, alpha towards opaque.
    return QColor::fromRgbF(face.redF() * 0.8f, face.greenF() * 0.8f, face.blueF() * 0.8f,
                            face.alphaF() + (1.0f - face.alphaF()) * 0.2f);
}

QColor AppPressedContainer::edgeColor() const { return m_shadowColor.value_or(derivedEdgeColor(m_color)); }

double AppPressedContainer::lift() const
{
    // Pressing, a missing action or disabled hover cancels the lift, so a hovered block sinks when
    // pressed.
    return m_enableHover && isHovered() && !isPressed() && hasOnTap() ? hoverLift : 0;
}

QRectF AppPressedContainer::faceRectAt(double offset) const
{
    const double s = scale();
    // The face height leaves out both the reach and the depth. For height 60 px, reach 2, depth 4
    // at scale 1: face 54 px high; offset -2 puts its top at 0.
    const double faceH = height() - m_reach - m_depth * s;
    return QRectF(0, m_reach + offset * s, width(), qMax(0.0, faceH));
}

// Adding the reach back to the top gives the place the widget was given.
QRect AppPressedContainer::restGeometry() const { return geometry().adjusted(0, m_reach, 0, 0); }

void AppPressedContainer::refreshReach()
{
    // The face rises above the place it was given while it is lifted or on its way back down; only then does
    // the widget reach that far up, so at rest it has exactly the geometry of a block without hover.
    const bool above = m_enableHover && (lift() > 0 || faceOffset() < 0);
    const int reach = above ? px(hoverLift) : 0;
    if (reach == m_reach)
        return;
    // Taken before m_reach changes, since restGeometry reads it.
    const QRect rest = restGeometry();
    m_reach = reach;
    // Keeps moveEvent and resizeEvent from treating this setGeometry as a new given place.
    m_settingReach = true;
    setGeometry(rest.adjusted(0, -reach, 0, 0));
    m_settingReach = false;
    placeChild();
    update();
}

void AppPressedContainer::moveEvent(QMoveEvent *event)
{
    PressableWidget::moveEvent(event);
    // Any other move means a new place was given.
    if (!m_settingReach)
        placeGiven();
}

void AppPressedContainer::placeGiven()
{
    // A layout (or the caller) gave a new place: that is the resting place; reach above it again if needed.
    if (m_reach == 0)
        return;
    // The new geometry is taken as the rest place as it is, so the reach is zeroed without
    // resizing.
    m_reach = 0;
    placeChild();
    // Queued, so refreshReach runs from the event loop after the present geometry change has been
    // handled.
    QMetaObject::invokeMethod(this, [this] { refreshReach(); }, Qt::QueuedConnection);
}

QPainterPath AppPressedContainer::faceShape() const
{
    const CornerRadii radii = m_borderRadius.value_or(CornerRadii::all(m_radius)).scaled(scale());
    // Inset by half the outline so the 1.5-unit line stays inside the widget.
    const double half = pxf(1.5) / 2;
    return SmoothRect::path(faceRectAt(faceOffset()).adjusted(half, half, -half, -half), radii, m_smoothing);
}

void AppPressedContainer::retarget()
{
    const bool pressed = isPressed() && hasOnTap();
    const double a = lift();
    const QPointF target(pressed ? m_depth : -a, pressed ? 0 : m_depth + a);
    // Already at the target and idle: no animation, though the reach may still need dropping.
    if (target == m_current && m_anim->state() != QAbstractAnimation::Running) {
        refreshReach();
        return;
    }
    m_anim->stop();
    // Without this the face's top would lie above the widget while it rises.
    if (a > 0)
        refreshReach(); // room above before the face starts to rise
    const AppMotion &motion = theme().motion;
    m_anim->setDuration(AppMotion::effective(a > 0 ? motion.hoverLift : motion.press));
    // Pressing eases in and out; release and hover use easeOutBack.
    m_anim->setEasingCurve(pressed ? AppCurves::easeInOut() : AppCurves::easeOutBack());
    m_anim->setStartValue(m_current);
    m_anim->setEndValue(target);
    m_anim->start();
}

void AppPressedContainer::pressedChanged() { retarget(); }
void AppPressedContainer::hoveredChanged()
{
    // Hover changes are ignored while hover is disabled.
    if (m_enableHover)
        retarget();
}

void AppPressedContainer::scaleChanged()
{
    PressableWidget::scaleChanged();
    // Pixel offsets and padding depend on the scale.
    placeChild();
}

QSize AppPressedContainer::sizeHint() const
{
    const QSize inner = m_child ? m_child->sizeHint() : QSize();
    // The depth is added below the child; the reach is never counted.
    return QSize(inner.width() + px(m_padding.left() + m_padding.right()),
                 inner.height() + px(m_padding.top() + m_padding.bottom() + m_depth));
}

QSize AppPressedContainer::minimumSizeHint() const
{
    const QSize inner = m_child ? m_child->minimumSizeHint() : QSize();
    // qMax turns an invalid (negative) child hint into 0.
    return QSize(qMax(0, inner.width()) + px(m_padding.left() + m_padding.right()),
                 qMax(0, inner.height()) + px(m_padding.top() + m_padding.bottom() + m_depth));
}

bool AppPressedContainer::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }

int AppPressedContainer::heightForWidth(int width) const
{
    // Without a child, the height is padding plus depth.
    if (!m_child)
        return sizeHint().height();
    const int inner = m_child->heightForWidth(width - px(m_padding.left() + m_padding.right()));
    return inner + px(m_padding.top() + m_padding.bottom() + m_depth);
}

void AppPressedContainer::placeChild()
{
    if (!m_child)
        return;
    const QRectF face = faceRectAt(faceOffset());
    // The child follows the face, so it sinks and rises with it.
    m_child->setGeometry(face.adjusted(pxf(m_padding.left()), pxf(m_padding.top()), -pxf(m_padding.right()),
                                       -pxf(m_padding.bottom()))
                             .toRect());
}

void AppPressedContainer::resizeEvent(QResizeEvent *event)
{
    PressableWidget::resizeEvent(event);
    // A resize not made by refreshReach is a new given place; the child is placed either way.
    if (!m_settingReach)
        placeGiven();
    placeChild();
}

void AppPressedContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath face = faceShape();
    const QColor edge = edgeColor();
    // The unblurred shadow straight down forms the visible edge under the face.
    BoxShadow{edge, QPointF(0, pxf(edgeOffset())), 0}.paint(p, face);
    // The face is outlined in the edge colour too.
    p.setPen(QPen(edge, pxf(1.5)));
    p.setBrush(m_color);
    p.drawPath(face);
    paintFocusRing(p, face);
}

/*
 * Runs the tap logic shared by the kit's tappable controls and keeps the widget properties that
 * PressableAccessible reads up to date. A pointer press marks the control pressed, sliding off
 * cancels, and a release inside calls activate(); Space, Return and Enter do the same on key press
 * and release, tracked by m_keyDown. The tappable, selected and surface properties are set here,
 * and a state-change event is sent only while accessibility is active. Subclasses paint from
 * isPressed()/isHovered() and repaint through pressedChanged()/hoveredChanged().
 */
#include "app/shared/widgets/buttons/pressable_widget.h"

#include "app/core/theme/focus_styles.h"
#include "app/shared/widgets/buttons/pressable_accessible.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

PressableWidget::PressableWidget(QWidget *parent) : ScaledWidget(parent)
{
    setAttribute(Qt::WA_Hover, true);
    PressableAccessible::install();
    FocusStyles::trackFocusSources();
    // With no action yet, this sets the arrow cursor, NoFocus, and the tappable property to false.
    // A property that is set, even to false, is what makes the factory build a PressableAccessible
    // for this widget.
    refreshInteractivity();
}

void PressableWidget::setSelected(bool selected)
{
    m_selected = selected;
    // Once set, even to false, this property makes PressableAccessible report the control as
    // selectable and checkable.
    setProperty(PressableAccessible::selectedProperty(), selected);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void PressableWidget::setSurface(bool surface)
{
    // Returns early when nothing changes, so no role-change event is sent.
    if (property(PressableAccessible::surfaceProperty()).toBool() == surface)
        return;
    setProperty(PressableAccessible::surfaceProperty(), surface);
    PressableAccessible::roleChanged(this);
}

void PressableWidget::setOnTap(std::function<void()> onTap)
{
    // Any call, even with an empty action, ends surface mode, so the control reads as a button (a
    // disabled one when the action is empty).
    setSurface(false);
    m_onTap = std::move(onTap);
    // Dropping the action also drops a press in progress, so the control does not stay drawn as
    // pressed.
    if (!m_onTap)
        setPressed(false);
    refreshInteractivity();
    update();
}

void PressableWidget::refreshInteractivity()
{
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_onTap ? Qt::TabFocus : Qt::NoFocus);
    // The old value is compared so the disabled-state event goes out only when tappability flips.
    // On the first call the property is unset and reads as false.
    const bool wasTappable = property(PressableAccessible::tappableProperty()).toBool();
    setProperty(PressableAccessible::tappableProperty(), static_cast<bool>(m_onTap));
    if (wasTappable != static_cast<bool>(m_onTap) && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void PressableWidget::activate()
{
    if (!m_onTap)
        return;
    // The action may delete this widget, so QPointer detects that. The local copy keeps the
    // callable alive if the action replaces m_onTap while it runs.
    QPointer<PressableWidget> self(this);
    auto action = m_onTap; // the action may replace or delete this control
    action();
    if (self)
        emit self->tapped();
}

void PressableWidget::setPressed(bool pressed)
{
    // Skips the update unless the state really changes, so pressedChanged() fires only on
    // transitions.
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    pressedChanged();
}

void PressableWidget::paintFocusRing(QPainter &painter, const QPainterPath &shape) const
{
    const auto ring = FocusStyles::ring(this);
    if (!ring)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ring->color, pxf(ring->width)));
    painter.drawPath(shape);
    painter.restore();
}

void PressableWidget::mousePressEvent(QMouseEvent *event)
{
    // The whole rectangle takes the pointer, also where the content is transparent.
    event->accept();
    // The press is accepted for any button, even when the control has no action, so it never
    // reaches the parent.
    if (event->button() == Qt::LeftButton && m_onTap)
        setPressed(true);
}

void PressableWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // A cancelled press is not restored if the pointer slides back, because only mousePressEvent
    // sets it again.
    if (m_pressed && !rect().contains(event->position().toPoint()))
        setPressed(false); // the pointer slid away: the tap is cancelled
}

void PressableWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The state is read before it is cleared. For example, press inside, drag out (cancelled),
    // drag back in and release: wasPressed is false, so no tap happens.
    const bool wasPressed = m_pressed;
    setPressed(false);
    if (wasPressed && rect().contains(event->position().toPoint()))
        activate();
}

void PressableWidget::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    if (m_onTap && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        // Auto-repeats are still accepted but do not press again. m_keyDown lets a release
        // activate only when the press happened on this control.
        if (!event->isAutoRepeat()) {
            m_keyDown = true;
            setPressed(true);
        }
        event->accept();
        return;
    }
    ScaledWidget::keyPressEvent(event);
}

void PressableWidget::keyReleaseEvent(QKeyEvent *event)
{
    const int k = event->key();
    if (m_keyDown && !event->isAutoRepeat() && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        m_keyDown = false;
        setPressed(false);
        event->accept();
        // The pressed state is cleared before activate(), and nothing runs after it, because the
        // action may delete this widget.
        activate();
        return;
    }
    ScaledWidget::keyReleaseEvent(event);
}

void PressableWidget::enterEvent(QEnterEvent *event)
{
    ScaledWidget::enterEvent(event);
    if (!m_hovered) {
        m_hovered = true;
        hoveredChanged();
    }
}

void PressableWidget::leaveEvent(QEvent *event)
{
    ScaledWidget::leaveEvent(event);
    if (m_hovered) {
        m_hovered = false;
        hoveredChanged();
    }
}

void PressableWidget::focusInEvent(QFocusEvent *event)
{
    ScaledWidget::focusInEvent(event);
    update();
}

void PressableWidget::focusOutEvent(QFocusEvent *event)
{
    ScaledWidget::focusOutEvent(event);
    // Losing focus mid-press drops the key press, so a later key release delivered elsewhere
    // cannot tap this control.
    m_keyDown = false;
    setPressed(false);
    update();
}

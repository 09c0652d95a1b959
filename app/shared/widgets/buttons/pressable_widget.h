#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

// The tap behaviour the kit's tappable controls share: press on pointer down, a tap on release inside,
// a cancelled tap when the pointer slides away; Space and Enter activate a control that has keyboard focus,
// which then shows the focus ring (only for focus that came from the keyboard). Without a tap action the control is inert and shows the arrow cursor.
class PressableWidget : public ScaledWidget {
    Q_OBJECT
public:
    explicit PressableWidget(QWidget *parent = nullptr);

    // Gives the control its action; none leaves it a button that is off for now (announced as a disabled button).
    void setOnTap(std::function<void()> onTap);
    bool hasOnTap() const { return static_cast<bool>(m_onTap); }
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }
    // Taps the control as a completed pointer tap would.
    Q_INVOKABLE void activate();
    // Whether the control shows itself chosen (an option, the current tab); reported to assistive technology.
    // Its accessible name is its visible label unless the caller gives one (setAccessibleName).
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // A surface (a card, a pill) is read as what it shows rather than as a button for as long as it has never been
    // given an action: as static text, or as a group when it holds controls of its own.
    void setSurface(bool surface);

signals:
    void tapped();

protected:
    virtual void pressedChanged() { update(); }
    virtual void hoveredChanged() { update(); }
    // Paints FocusStyles.ring around `shape` while the control has keyboard focus.
    void paintFocusRing(QPainter &painter, const class QPainterPath &shape) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_keyDown = false;
    bool m_selected = false;
    void setPressed(bool pressed);
    void refreshInteractivity();
};

#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/forms/form_control_themes.h"

class QVariantAnimation;

// An on-off switch that keeps no state of its own: a tap reports the opposite of `value`, and the switch
// moves only when its owner sets the new value.
class AppSwitch : public PressableWidget {
    Q_OBJECT
public:
    AppSwitch(bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr,
              AppSwitchTheme look = AppSwitchTheme());

    bool value() const { return m_value; }
    void setValue(bool value);
    void setOnChanged(std::function<void(bool)> onChanged);
    // 0 = off (knob left), 1 = on (knob right), as animated now.
    double position() const { return m_position; }
    QColor trackColor() const;
    QVariantAnimation *animation() const { return m_anim; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_value;
    std::function<void(bool)> m_onChanged;
    AppSwitchTheme m_look;
    double m_position;
    QVariantAnimation *m_anim;
};

#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"

class AppText;

// The primary button of the sign-in screens: blue with a white bold label when enabled, light grey and
// inert when disabled.
class AuthPrimaryButton : public AppPressedContainer {
    Q_OBJECT
public:
    AuthPrimaryButton(const QString &label, QWidget *parent = nullptr);
    // None disables it.
    void setAction(std::function<void()> action);
    bool isActionEnabled() const { return m_enabled; }
    // Runs the action when enabled, as a click would (the Enter of the form's last field).
    void press();

private:
    AppText *m_label;
    std::function<void()> m_action;
    bool m_enabled = false;
};

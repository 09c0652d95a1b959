#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"

class AppText;
class CircularProgress;

// The pupil's "Sign In": blue and tappable when it has an action and is neither busy nor locked, grey
// otherwise; a small spinner precedes the label while busy. Takes the keyboard focus and shows a ring then.
class SignInButton : public AppPressedContainer {
    Q_OBJECT
public:
    explicit SignInButton(QWidget *parent = nullptr);
    void setState(bool busy, bool locked, std::function<void()> action);
    bool isActionEnabled() const { return m_enabled; }
    bool isBusy() const { return m_busy; }
    CircularProgress *spinner() const { return m_spinner; }

private:
    AppText *m_label;
    CircularProgress *m_spinner;
    bool m_enabled = false;
    bool m_busy = false;
};

#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"

class AppText;
class CircularProgress;

// The full-width action at the bottom of an onboarding step: blue when it has an action, grey and announced
// disabled without one and while loading, when a white spinner replaces the label.
class OnboardingActionButton : public AppPressedContainer {
    Q_OBJECT
public:
    OnboardingActionButton(const QString &label, std::function<void()> onTap, bool isLoading, QWidget *parent = nullptr);

    void setState(std::function<void()> onTap, bool isLoading);
    bool isActionEnabled() const { return m_enabled; }
    bool isLoading() const { return m_loading; }
    AppText *labelView() const { return m_label; }
    CircularProgress *spinner() const { return m_spinner; }

protected:
    void scaleChanged() override;

private:
    AppText *m_label;
    CircularProgress *m_spinner;
    QWidget *m_face;
    bool m_enabled = false;
    bool m_loading = false;
    void restyle();
};

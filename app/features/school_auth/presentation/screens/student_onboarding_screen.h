#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <memory>
#include <optional>

class AvatarSelectionGrid;
class OnboardingStepLayout;
class SignInBanner;
class StudentOnboardingController;

// The pupil's one onboarding step: pick an avatar and "Finish"; back ends the session. The router moves on
// when the session does.
class StudentOnboardingScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit StudentOnboardingScreen(std::shared_ptr<StudentOnboardingController> controller, QWidget *parent = nullptr);

    std::optional<int> chosen() const { return m_chosen; }
    void choose(int index);
    OnboardingStepLayout *layoutView() const { return m_layout; }
    AvatarSelectionGrid *grid() const { return m_grid; }
    SignInBanner *saveError() const { return m_error; }

private:
    std::shared_ptr<StudentOnboardingController> m_controller;
    std::optional<int> m_chosen;
    SignInBanner *m_error;
    AvatarSelectionGrid *m_grid;
    OnboardingStepLayout *m_layout;
    void render();
    void finish();
    void back();
};

#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>
#include <memory>
#include <optional>

class AvatarSelectionGrid;
class OnboardingStepLayout;
class RegistrationController;

// "/register-avatar": the avatar of a new registration ("Complete Setup", then the success dialog), or in
// editing mode the change of an existing one ("Save Changes").
class RegistrationAvatarScreen : public ScaledWidget {
    Q_OBJECT
public:
    struct Actions {
        // Back to the previous screen; false when there is none.
        std::function<bool()> back;
        std::function<void()> toHome;
        std::function<void(QWidget *context)> signOut;
        // The success dialog's continue: the session's registration becomes "completed".
        std::function<void()> finishRegistration;
    };
    RegistrationAvatarScreen(std::shared_ptr<RegistrationController> controller, bool editing,
                             std::optional<int> initial, Actions actions, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing; }
    std::optional<int> selected() const { return m_selected; }
    std::optional<int> initial() const { return m_initial; }
    void select(int index);
    bool canAct() const;
    void act();
    OnboardingStepLayout *layoutView() const { return m_layout; }
    AvatarSelectionGrid *grid() const { return m_grid; }

private:
    std::shared_ptr<RegistrationController> m_controller;
    bool m_editing;
    std::optional<int> m_initial;
    std::optional<int> m_selected;
    Actions m_actions;
    bool m_busy = false;
    AvatarSelectionGrid *m_grid;
    OnboardingStepLayout *m_layout;
    void render();
    void goBack();
};

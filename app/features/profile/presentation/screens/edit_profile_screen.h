/*
 * Declares the edit-profile screen, its accessors for the parts it builds, the controller it
 * shares with the provider, and the subscriptions that keep it updated.
 */
#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/profile/presentation/controllers/edit_profile_controller.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <memory>
#include <vector>

class AppHeader;
class CenteredScrollColumn;
class DesignBox;
class EditProfileAvatar;
class EditProfileForm;
class OnboardingActionButton;
class TextEditingController;

// "/edit-profile": the learner's name and level, and the way to the avatar picker.
class EditProfileScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit EditProfileScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~EditProfileScreen() override;

    AppHeader *header() const { return m_header; }
    EditProfileAvatar *avatar() const { return m_avatar; }
    EditProfileForm *form() const { return m_form; }
    OnboardingActionButton *saveButton() const { return m_save; }
    // The controller comes from the provider when the screen is built and is never replaced, so
    // this pointer stays valid while the screen lives.
    EditProfileController *controller() const { return m_controller.get(); }
    // Set by arrange; true while the avatar and the form sit side by side.
    bool isLandscapeLayout() const { return m_landscape; }
    void save();

protected:
    void placeChildren() override;
    void scaleChanged() override;

private:
    ProviderContainer &m_container;
    // save() copies this into its coroutine, so a save that is running outlives the screen.
    std::shared_ptr<EditProfileController> m_controller;
    TextEditingController *m_name;
    TextEditingController *m_email;
    AppHeader *m_header;
    CenteredScrollColumn *m_page;
    QWidget *m_body;
    DesignBox *m_bodyBox;
    EditProfileAvatar *m_avatar;
    EditProfileForm *m_form;
    OnboardingActionButton *m_save;
    bool m_landscape = false;
    bool m_isStudent = false;
    void render();
    void arrange();
    void leave();
    // Declared last, so these subscriptions are destroyed first, before the controller and the
    // widgets their callbacks touch.
    std::vector<Subscription> m_subscriptions;
};

/*
 * Lets the user pick an avatar by index, either to finish a new registration or to change an
 * existing one. select() range-checks the index, updates the grid and re-renders. canAct() decides
 * whether the layout's action is live. act() turns the index into a key, marks the screen busy and
 * runs completeRegistration or updateAvatar in a guarded coroutine. On success it either goes back
 * or shows the success dialog, and it then clears the busy flag. goBack() tries the back action
 * first, then falls to home or sign-out.
 */
#include "app/features/auth/presentation/screens/registration_avatar_screen.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/constants/app_images.h"
#include "app/features/auth/presentation/controllers/registration_controller.h"
#include "app/features/auth/presentation/widgets/auth_error_snack.h"
#include "app/features/auth/presentation/widgets/auth_success_dialog.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/onboarding/avatar_selection_grid.h"
#include "app/shared/widgets/onboarding/onboarding_step_layout.h"

#include <QPointer>

// The initial avatar is kept only when editing, and the selection starts from it, so a new
// registration starts with nothing selected and no action.
RegistrationAvatarScreen::RegistrationAvatarScreen(std::shared_ptr<RegistrationController> controller, bool editing,
                                                   std::optional<int> initial, Actions actions, QWidget *parent)
    : ScaledWidget(parent), m_controller(std::move(controller)), m_editing(editing), m_initial(editing ? initial : std::nullopt),
      m_selected(m_initial), m_actions(std::move(actions))
{
    setObjectName(editing ? QStringLiteral("register-avatar-editing") : QStringLiteral("register-avatar"));
    m_grid = new AvatarSelectionGrid(AppImages::avatars(), m_selected, [this](int index) { select(index); });
    OnboardingStepLayout::Config config;
    config.title = QStringLiteral("Choose your Avatar");
    config.onBack = [this]() { goBack(); };
    config.content = m_grid;
    config.actionLabel = editing ? QStringLiteral("Save Changes") : QStringLiteral("Complete Setup");
    m_layout = new OnboardingStepLayout(config);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->addWidget(m_layout);
    showEachNewError(this, m_controller.get());
    render();
}

void RegistrationAvatarScreen::select(int index)
{
    // Indices outside the grid, such as -1 or avatarCount itself, are ignored.
    if (index < 0 || index >= AppImages::avatarCount)
        return;
    m_selected = index;
    m_grid->setSelected(index);
    render();
}

bool RegistrationAvatarScreen::canAct() const
{
    if (!m_selected)
        return false;
    // When editing with a known initial avatar, the action is live only for a different choice:
    // initial 2 with selection 2 gives false, selection 3 gives true.
    return !m_editing || !m_initial || *m_selected != *m_initial;
}

void RegistrationAvatarScreen::render()
{
    // The busy flag is passed alongside the action so the layout can show the save in progress.
    m_layout->setAction(canAct() ? std::function<void()>([this]() { act(); }) : std::function<void()>(), m_busy);
}

void RegistrationAvatarScreen::act()
{
    if (!canAct() || m_busy)
        return;
    const QString key = AppImages::avatarKey(*m_selected);
    m_busy = true;
    render();
    QPointer<RegistrationAvatarScreen> self(this);
    // The controller and the editing flag are copied into the coroutine, and the widget is reached
    // only through self, so the work can finish even if the screen is destroyed meanwhile.
    std::shared_ptr<RegistrationController> controller = m_controller;
    const bool editing = m_editing;
    spawnGuarded([self, controller, key, editing]() -> QCoro::Task<void> {
        QCoro::Task<bool> saving = editing ? controller->updateAvatar(key) : controller->completeRegistration(key);
        const bool saved = co_await std::move(saving);
        if (!self)
            co_return;
        if (saved) {
            if (editing) {
                if (self->m_actions.back)
                    self->m_actions.back();
            } else {
                showAuthSuccessModal(self, self->m_actions.finishRegistration);
            }
        }
        // self is checked again because back() or the success dialog's handling may remove the
        // screen; after a failed save neither runs and the action comes back for a retry.
        if (!self)
            co_return;
        self->m_busy = false;
        self->render();
    });
}

void RegistrationAvatarScreen::goBack()
{
    // back() returns true when it moved somewhere; otherwise editing falls back to home and a new
    // registration to sign-out.
    if (m_actions.back && m_actions.back())
        return;
    if (m_editing) {
        if (m_actions.toHome)
            m_actions.toHome();
    } else if (m_actions.signOut) {
        m_actions.signOut(this);
    }
}

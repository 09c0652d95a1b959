/*
 * Builds the edit-profile screen from the editor controller and the signed-in user, and keeps the
 * two in step. Typing feeds the controller through setName. Each controller state change runs
 * render, which updates the level chips and arms or disarms Save. Provider listeners follow the
 * avatar and the student flag. Save runs the controller's save behind a busy message and leaves
 * the screen on success. arrange switches the body between stacked and side by side whenever the
 * scale or size changes.
 */
#include "app/features/profile/presentation/screens/edit_profile_screen.h"

#include "app/core/providers/session_providers.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/profile/presentation/providers/edit_profile_controller_provider.h"
#include "app/features/profile/presentation/widgets/edit_profile_avatar.h"
#include "app/features/profile/presentation/widgets/edit_profile_form.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/centered_scroll_column.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/modals/async_action_helper.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/onboarding/onboarding_action_button.h"

#include <QPointer>

EditProfileScreen::EditProfileScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_header(new AppHeader(QStringLiteral("Edit Profile"), nullptr, nullptr, this)),
      m_page(new CenteredScrollColumn(500, 24, this)), m_body(new QWidget)
{
    setObjectName(QStringLiteral("editProfileScreen"));
    // The listener ignores the value. Holding the subscription keeps the autoDispose controller
    // provider listened to for as long as the screen lives.
    m_subscriptions.push_back(
        m_container.listen<std::shared_ptr<EditProfileController>>(editProfileControllerProvider, [](const auto &) {}));
    m_controller = m_container.read(editProfileControllerProvider);
    const std::optional<AuthUser> user = m_container.read(currentUserProvider);
    m_isStudent = m_container.read(sessionStateProvider).isStudent;

    // The field starts from the controller's name, so the field and the state begin equal.
    m_name = new TextEditingController(m_controller->state().name, this);
    // No connection feeds this field back to the controller, so the e-mail is never part of a
    // save.
    m_email = new TextEditingController(user ? user->email.value_or(QString()) : QString(), this);
    m_header->setOnBack([this] { leave(); });

    m_avatar = new EditProfileAvatar([this] { m_container.read(routerProvider)->push(QStringLiteral("/register-avatar?isEditing=true")); });
    m_avatar->setAvatarKey(user ? user->photoUrl : std::nullopt);
    // The chip callback holds a QPointer, so a tap after the controller is destroyed does nothing.
    QPointer<EditProfileController> controller(m_controller.get());
    m_form = new EditProfileForm(m_name, m_email, m_controller->state().selectedLevel, EditProfileController::levels(),
                                 [controller](const QString &level) {
                                     if (controller)
                                         controller->selectLevel(level);
                                 },
                                 !m_isStudent, !m_isStudent);
    // The button starts with no action; the render call at the end of the constructor arms it when
    // a save may start.
    m_save = new OnboardingActionButton(QStringLiteral("Save Changes"), {}, false);
    m_save->setAccessibleName(QStringLiteral("Save Changes"));

    m_bodyBox = new DesignBox(QBoxLayout::TopToBottom, m_body);
    m_bodyBox->setDesignSpacing(24);
    auto *avatarCell = new QWidget;
    auto *avatarBox = new DesignBox(QBoxLayout::TopToBottom, avatarCell);
    avatarBox->addWidget(m_avatar, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_bodyBox->addWidget(avatarCell);
    auto *formColumn = new QWidget;
    auto *formBox = new DesignBox(QBoxLayout::TopToBottom, formColumn);
    formBox->setDesignSpacing(24);
    formBox->addWidget(m_form);
    formBox->addWidget(m_save);
    // In landscape, arrange gives the avatar cell a stretch of 2 against this column's 3,
    // splitting the row 2:3. Stacked, the avatar cell's stretch is 0.
    m_bodyBox->addWidget(formColumn, 3);
    m_page->column()->addWidget(m_body);
    m_page->setVerticalPadding(16, 40);

    // Each edit goes straight to the controller, and the state change that follows runs render.
    connect(m_name, &TextEditingController::valueChanged, this, [this] { m_controller->setName(m_name->text()); });
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { render(); });
    m_subscriptions.push_back(m_container.listen<std::optional<AuthUser>>(currentUserProvider, [this](const std::optional<AuthUser> &u) {
        m_avatar->setAvatarKey(u ? u->photoUrl : std::nullopt);
    }));
    // Only a real change of the student flag reaches the form; other session changes are ignored.
    m_subscriptions.push_back(m_container.listen<SessionState>(sessionStateProvider, [this](const SessionState &state) {
        if (state.isStudent == m_isStudent)
            return;
        m_isStudent = state.isStudent;
        m_form->setPupil(m_isStudent);
    }));
    // arrange runs before render so the body's direction is set before the first state is shown.
    arrange();
    render();
}

EditProfileScreen::~EditProfileScreen() = default;

void EditProfileScreen::render()
{
    const EditProfileState &state = m_controller->state();
    m_form->setSelectedLevel(state.selectedLevel);
    // When canSave is false, the button gets an empty action and cannot start a save. Whether a
    // save runs is passed to it separately.
    m_save->setState(state.canSave() ? std::function<void()>([this] { save(); }) : std::function<void()>(), state.isSaving);
}

void EditProfileScreen::save()
{
    // Checked again because save() is public and can be called without the button.
    if (!m_controller->state().canSave())
        return;
    // The QPointer lets the coroutine see whether the screen was destroyed during the await. The
    // shared_ptr copy keeps the controller alive until the save ends.
    QPointer<EditProfileScreen> self(this);
    std::shared_ptr<EditProfileController> controller = m_controller;
    spawnGuarded([self, controller]() -> QCoro::Task<void> {
        std::function<QCoro::Task<VoidResult>()> action = [controller]() { return controller->save(); };
        // The controller publishes the save as running inside this call, before anything is awaited.
        QCoro::Task<bool> running = AsyncActionHelper::runAsync<void>(self, std::move(action), QStringLiteral("Saving changes..."));
        const bool saved = co_await std::move(running);
        // The screen leaves only if it still exists and runAsync returned true; otherwise the form
        // stays open.
        if (!self || !saved)
            co_return;
        self->leave();
    });
}

void EditProfileScreen::leave()
{
    std::shared_ptr<AppRouter> router = m_container.read(routerProvider);
    // With a page to go back to, the router pops; otherwise it goes to the root location.
    if (router->navigator() && router->navigator()->canPop())
        router->back();
    else
        router->go(QStringLiteral("/"));
}

void EditProfileScreen::arrange()
{
    const double w = ResponsiveLayout::windowWidth(this);
    // height() > 0 keeps a widget that has not been sized yet out of landscape. For example, a
    // tablet-wide window with the screen at 1000 by 700 gives the side-by-side body, capped at
    // 900.
    const bool landscape = ResponsiveLayout::isTabletWidth(w) && width() > height() && height() > 0;
    m_landscape = landscape;
    m_bodyBox->setDirection(landscape ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_bodyBox->setStretch(0, landscape ? 2 : 0);
    m_page->setMaxWidth(landscape ? 900 : 500);
}

void EditProfileScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // The scale can change the window-width class, so the layout is chosen again.
    arrange();
}

void EditProfileScreen::placeChildren()
{
    const int headerH = m_header->sizeHint().height();
    m_header->setGeometry(0, 0, width(), headerH);
    m_page->setGeometry(0, headerH, width(), height() - headerH);
    // Landscape depends on this widget's own width and height, so each resize re-runs arrange.
    arrange();
}

/*
 * Shows the avatar step of pupil onboarding. The chosen avatar is kept in the screen, while the
 * saving state and save errors come from the controller. Every controller change and every choice
 * re-renders the banner, grid selection and Finish action from both. Finish hands the chosen
 * avatar's key to the controller, and back asks it to cancel unless a save is running.
 */
#include "app/features/school_auth/presentation/screens/student_onboarding_screen.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/constants/app_images.h"
#include "app/features/school_auth/presentation/controllers/student_onboarding_controller.h"
#include "app/features/school_auth/presentation/utils/sign_in_error_texts.h"
#include "app/features/school_auth/presentation/widgets/sign_in_banner.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/onboarding/avatar_selection_grid.h"
#include "app/shared/widgets/onboarding/onboarding_step_layout.h"

StudentOnboardingScreen::StudentOnboardingScreen(std::shared_ptr<StudentOnboardingController> controller, QWidget *parent)
    : ScaledWidget(parent), m_controller(std::move(controller)), m_error(new SignInBanner)
{
    // Starts with no selection, so Finish has no action until a tile is picked.
    m_grid = new AvatarSelectionGrid(AppImages::avatars(), std::nullopt, [this](int index) { choose(index); });
    auto *content = new QWidget;
    auto *column = new DesignBox(QBoxLayout::TopToBottom, content);
    column->addWidget(m_error);
    column->addWidget(m_grid);
    OnboardingStepLayout::Config config;
    config.title = QStringLiteral("Choose your Avatar");
    config.onBack = [this]() { back(); };
    config.content = content;
    config.actionLabel = QStringLiteral("Finish");
    m_layout = new OnboardingStepLayout(config);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->addWidget(m_layout);
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this]() { render(); });
    render();
}

void StudentOnboardingScreen::choose(int index)
{
    // Out-of-range picks such as -1 or avatarCount are ignored and keep the previous choice.
    if (index < 0 || index >= AppImages::avatarCount)
        return;
    m_chosen = index;
    render();
}

void StudentOnboardingScreen::render()
{
    const auto &state = m_controller->state();
    // A failure is worded by its code through the common texts, with a fallback; no failure clears
    // the banner.
    if (const std::optional<Failure> failure = state.failure())
        m_error->setText(commonErrorTextOrFallback(failure->code));
    else
        m_error->setText(std::nullopt);
    m_grid->setSelected(m_chosen);
    const bool saving = state.isLoading();
    // Without a choice the action is empty, and while saving the layout gets the loading flag.
    m_layout->setAction(m_chosen ? std::function<void()>([this]() { finish(); }) : std::function<void()>(), saving);
}

void StudentOnboardingScreen::finish()
{
    if (!m_chosen)
        return;
    QCoro::Task<void> completing = m_controller->complete(AppImages::avatarKey(*m_chosen));
    spawnGuarded(std::move(completing));
}

void StudentOnboardingScreen::back()
{
    // Back is ignored while the avatar saves, so a running save is never cancelled from here.
    if (m_controller->isSaving())
        return;
    QCoro::Task<void> cancelling = m_controller->cancel();
    spawnGuarded(std::move(cancelling));
}

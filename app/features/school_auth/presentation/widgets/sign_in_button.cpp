/*
 * Draws a pressable rounded button whose face is a centred row of a spinner and the "Sign In"
 * label. The face ignores the mouse so taps reach the container. setState decides in one place
 * whether the button can be tapped, its fill and shadow colours, and whether the spinner shows.
 */
#include "app/features/school_auth/presentation/widgets/sign_in_button.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/typography/app_text.h"


SignInButton::SignInButton(QWidget *parent) : AppPressedContainer(nullptr, OnboardingTheme::standard().blue, parent)
{
    auto *face = new ScaledBox(QBoxLayout::LeftToRight);
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->box()->setDesignSpacing(10);
    m_spinner = new CircularProgress(18, 2, OnboardingTheme::standard().white);
    m_label = new AppText(QStringLiteral("Sign In"), AppTextVariant::titleLarge);
    m_label->setFontWeight(700);
    m_label->setColor(OnboardingTheme::standard().white);
    face->box()->addStretch();
    face->box()->addWidget(m_spinner, 0, Qt::AlignVCenter);
    face->box()->addWidget(m_label, 0, Qt::AlignVCenter);
    face->box()->addStretch();
    setChild(face);
    setRadius(16);
    setPadding(QMarginsF(0, 16, 0, 16));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Sign In"));
    // Starts grey and untappable, with the spinner hidden, until a caller gives it an action.
    setState(false, false, {});
}

void SignInButton::setState(bool busy, bool locked, std::function<void()> action)
{
    const OnboardingTheme &t = OnboardingTheme::standard();
    m_busy = busy;
    // Tappable only when not busy, not locked and given a non-empty action; otherwise the tap
    // handler is cleared, so a stored action cannot fire.
    m_enabled = !busy && !locked && static_cast<bool>(action);
    setOnTap(m_enabled ? std::move(action) : std::function<void()>());
    setColor(m_enabled ? t.blue : t.grey400);
    setShadowColor(m_enabled ? t.blue800 : t.grey600);
    m_spinner->setVisible(busy);
    update();
}


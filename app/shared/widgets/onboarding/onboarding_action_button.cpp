/*
 * Builds the onboarding's main call-to-action: a pressed container whose face stacks a one-line
 * label and a spinner, only one of which is visible. setState is the single entry point for the
 * tap action and the loading flag; it recolours the container, label and shadow and sets the depth
 * according to whether a tap action is given and the button is not loading. The vertical padding
 * is reapplied on every scale change.
 */
#include "app/shared/widgets/onboarding/onboarding_action_button.h"

#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/typography/app_text.h"

OnboardingActionButton::OnboardingActionButton(const QString &label, std::function<void()> onTap, bool isLoading,
                                               QWidget *parent)
    : AppPressedContainer(nullptr, OnboardingTheme::standard().blue, parent)
{
    auto *face = new ScaledBox(QBoxLayout::TopToBottom);
    // The face ignores the mouse, so presses reach the container beneath it.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new AppText(label, AppTextVariant::titleLarge);
    m_label->setFontWeight(700);
    m_label->setTextAlign(Qt::AlignHCenter);
    m_label->setMaxLines(1);
    m_spinner = new CircularProgress(22, 2.5, OnboardingTheme::standard().white);
    face->box()->addWidget(m_label);
    face->box()->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_face = face;
    setChild(face);
    setRadius(24);
    setSmoothing(0.9);
    setEnableHover(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label);
    setState(std::move(onTap), isLoading);
}

void OnboardingActionButton::setState(std::function<void()> onTap, bool isLoading)
{
    const OnboardingTheme &t = OnboardingTheme::standard();
    m_loading = isLoading;
    // The action only reaches the button while not loading: a loading button is disabled, grey and announced so.
    m_enabled = static_cast<bool>(onTap) && !m_loading;
    // When not enabled, an empty function is installed, so a tap does nothing.
    setOnTap(m_enabled ? std::move(onTap) : std::function<void()>());
    setEnabled(m_enabled); // announced with its enabled state
    setColor(m_enabled ? t.blue : t.grey400);
    setShadowColor(m_enabled ? t.blue800 : t.grey600);
    // A disabled button gets a lower depth and grey colours.
    setDepth(m_enabled ? 6 : 2);
    m_label->setColor(m_enabled ? t.white : t.grey100);
    // Either the label or the spinner is shown, never both.
    m_label->setVisible(!m_loading);
    m_spinner->setVisible(m_loading);
    restyle();
}

void OnboardingActionButton::restyle()
{
    const double v = pick(24, 20);
    // The padding is 24 or 20 design units top and bottom; updateGeometry asks the layout to take
    // up the new height, since the height policy is Fixed.
    setPadding(QMarginsF(0, v, 0, v));
    updateGeometry();
}

void OnboardingActionButton::scaleChanged()
{
    restyle();
    AppPressedContainer::scaleChanged();
}

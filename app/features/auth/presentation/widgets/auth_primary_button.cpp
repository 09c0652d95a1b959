/*
 * Builds the primary button as a pressed container whose face is a centred bold label; setAction
 * swaps the tap handler and the enabled or disabled colours together.
 */
#include "app/features/auth/presentation/widgets/auth_primary_button.h"

#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/typography/app_text.h"

AuthPrimaryButton::AuthPrimaryButton(const QString &label, QWidget *parent)
    : AppPressedContainer(nullptr, OnboardingTheme::standard().blue, parent)
{
    auto *face = new ScaledBox(QBoxLayout::TopToBottom);
    // The face ignores the mouse so presses reach the container beneath it.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new AppText(label, AppTextVariant::titleMedium);
    m_label->setFontWeight(700);
    m_label->setTextAlign(Qt::AlignHCenter);
    face->box()->addWidget(m_label);
    setChild(face);
    setRadius(16);
    setPadding(QMarginsF(0, 16, 0, 16));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    // An empty action starts the button disabled and grey until a real one is set.
    setAction({});
}

void AuthPrimaryButton::setAction(std::function<void()> action)
{
    const OnboardingTheme &t = OnboardingTheme::standard();
    m_action = std::move(action);
    // Enabled means an action is set; setOnTap receives the empty function too.
    m_enabled = static_cast<bool>(m_action);
    setOnTap(m_action);
    setColor(m_enabled ? t.blue : t.grey300);
    setShadowColor(m_enabled ? t.blue800 : t.grey400);
    m_label->setColor(m_enabled ? t.white : t.grey600);
}

void AuthPrimaryButton::press()
{
    // Both are checked again, so Enter on a disabled button does nothing.
    if (m_enabled && m_action)
        m_action();
}

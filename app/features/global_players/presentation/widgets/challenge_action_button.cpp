/*
 * Builds a white-labelled, rounded, raised button with the given face colour, which runs onTap
 * when tapped.
 */
#include "app/features/global_players/presentation/widgets/challenge_action_button.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_text.h"

AppPressedContainer *challengeActionButton(const QString &label, QColor face, std::function<void()> onTap)
{
    auto *text = new AppText(label, AppTextVariant::titleMedium);
    text->setColor(AppColors::white());
    text->setFontWeight(800);
    text->setTextAlign(Qt::AlignHCenter);
    // Lets taps pass through the label to the container that handles them.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(text, face);
    button->setRadius(16);
    button->setDepth(4);
    button->setPadding(QMarginsF(16, 14, 16, 14));
    button->setAccessibleName(label);
    button->setOnTap(std::move(onTap));
    return button;
}

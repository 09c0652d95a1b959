/*
 * Makes the kit's RoundIconButton with the profile's sizes: the icon is half the diameter, the
 * pressed shade is the ground darkened by factor 110, and the accessible name is repeated as the
 * tooltip.
 */
#include "app/features/profile/presentation/widgets/profile_icon_button.h"

RoundIconButton *newProfileIconButton(const QString &icon, const QString &accessibleName, double diameter, QColor ground,
                                      QColor iconColor, std::function<void()> onTap, QWidget *parent)
{
    auto *button = new RoundIconButton(
        icon, accessibleName,
        {.diameter = diameter, .iconSize = diameter * 0.5, .ink = iconColor, .shade = ground.darker(110), .ground = ground},
        std::move(onTap), parent);
    button->setToolTip(accessibleName);
    return button;
}

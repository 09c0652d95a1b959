#pragma once

#include "app/shared/widgets/buttons/round_icon_button.h"

// The profile's round icon buttons (the card's edit or camera button, the editor's avatar badge): the kit's
// round button on a solid ground, the icon half its diameter, a darker ground while pressed; its name shows
// as its tooltip too.
RoundIconButton *newProfileIconButton(const QString &icon, const QString &accessibleName, double diameter, QColor ground,
                                      QColor iconColor, std::function<void()> onTap, QWidget *parent);

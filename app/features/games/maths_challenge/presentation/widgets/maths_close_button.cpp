/*
 * Builds the maths close button from the shared round icon button, handing over its whole look in
 * one designated-initializer block.
 */
#include "app/features/games/maths_challenge/presentation/widgets/maths_close_button.h"

#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/typography/app_icons.h"

RoundIconButton *newMathsCloseButton(std::function<void()> onTap)
{
    // The icon takes 55% of the diameter: 36 × 0.55 = 19.8 units.
    constexpr double diameter = 36;
    return new RoundIconButton(AppIcons::close.name, QStringLiteral("Close"),
                               {.diameter = diameter, .iconSize = diameter * 0.55, .ink = MathsPalette::grey800(),
                                .shade = MathsPalette::grey300(), .ground = MathsPalette::grey200()},
                               std::move(onTap));
}

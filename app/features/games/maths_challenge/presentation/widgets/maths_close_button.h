#pragma once

#include "app/shared/widgets/buttons/round_icon_button.h"

// The round grey close button (X) of the maths panels: the kit's round button, 36 units across, named "Close".
RoundIconButton *newMathsCloseButton(std::function<void()> onTap);

#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"

#include <functional>

// The square back tile of the maths play pages: a white face on a light grey edge with a left arrow, 48 units
// a side (64 on a tablet), named "Back" for screen readers. A tap runs the owner's back action.
class MathsBackTile : public AppPressedContainer {
    Q_OBJECT
public:
    explicit MathsBackTile(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void scaleChanged() override;
};

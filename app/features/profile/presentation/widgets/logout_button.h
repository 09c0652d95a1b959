#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"

// The full-width "Logout" button: red text on a light red ground.
class LogoutButton : public AppPressedContainer {
    Q_OBJECT
public:
    explicit LogoutButton(std::function<void()> onTap, QWidget *parent = nullptr);
};

#pragma once

#include <functional>

class QWidget;

// The exit question in the modal slot: "Cancel" only closes it, "Exit" closes it and then the window.
class ExitDialog {
public:
    using CloseHook = std::function<void(QWidget *context)>;
    static void show(QWidget *context);
    // How "Exit" asks the platform to close the application; by default it closes the top-level window.
    // The desktop window replaces it so its close guard can intercept.
    static void setCloseHook(CloseHook hook);
    static void resetCloseHook();
};

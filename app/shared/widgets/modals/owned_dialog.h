#pragma once

#include "app/shared/widgets/navigation/navigator.h"

#include <functional>

// Dialogs that their opener closes itself, by the route handle, even when other routes were opened above.
class OwnedDialog {
public:
    using Builder = std::function<QWidget *(QWidget *context)>;

    // Opens a dialog route on `navigator` that a tap on the dimmed area does not close; does not wait for it.
    // Null when there is no navigator.
    static Route *pushDialog(Navigator *navigator, const Builder &builder);
    // Removes `route` from `navigator` when it is still there, wherever it stands; otherwise does nothing.
    static void closeRoute(Navigator *navigator, Route *route);
};

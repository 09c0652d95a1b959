/*
 * Closes the lost screen's route or falls back to the hub callback, then shows the connection-lost
 * snack bar on a widget that stays alive.
 */
#include "app/shared/widgets/multiplayer/leave_lost_match.h"

#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QPointer>

void leaveLostMatch(QWidget *screen, const std::function<void()> &goToHub)
{
    using namespace std::chrono_literals;
    QPointer<Navigator> navigator = Navigator::of(screen);
    // The anchor is fixed before the route closes and held in a QPointer, so the snack bar is
    // shown only if that widget still exists afterwards.
    QPointer<QWidget> anchor = navigator ? static_cast<QWidget *>(navigator) : screen->window();
    bool closed = false;
    if (navigator && navigator->canPop()) {
        if (auto route = navigator->routeOf(screen))
            closed = navigator->removeRoute(RouteHandle(route));
    }
    // goToHub runs whenever no route was removed: no navigator, nothing below to pop to, or
    // removeRoute refused.
    if (!closed && goToHub)
        goToHub();
    if (anchor)
        ContextExtensions::showSnackBar(anchor, QStringLiteral("Connection lost. Please try again."), std::nullopt, 4s);
}

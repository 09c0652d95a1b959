/*
 * Thin wrappers over Navigator: one builds content and pushes it as a dialog, and the other
 * removes a route only while it is active.
 */
#include "app/shared/widgets/modals/owned_dialog.h"

Route *OwnedDialog::pushDialog(Navigator *navigator, const Builder &builder)
{
    if (!navigator)
        return nullptr;
    QWidget *content = builder(navigator);
    return navigator->pushDialog(content, false);
}

void OwnedDialog::closeRoute(Navigator *navigator, Route *route)
{
    if (navigator && route && navigator->isActive(route))
        navigator->removeRoute(route);
}

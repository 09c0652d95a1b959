#pragma once

#include <QString>

#include "app/shared/widgets/navigation/navigator.h"

class QWidget;

// The blocking progress dialog on the root navigator; a tap outside does not close it.
class LoadingDialog {
public:
    static Route *show(QWidget *context, const QString &title = QStringLiteral("Please Wait..."),
                       const QString &message = QStringLiteral("Getting things ready..."));
    // Closes the loading route `route`, while `context` is still on its navigator; never any other route.
    static void hide(QWidget *context, const RouteHandle &route);
    // Closes the most recent loading route of the root navigator above `context`, while `context` is still on
    // its navigator; a page or dialog pushed over it stays.
    static void hide(QWidget *context);
};

#pragma once

#include <QString>

class QWidget;
class Route;

// The blocking progress dialog on the root navigator; a tap outside does not close it.
class LoadingDialog {
public:
    static Route *show(QWidget *context, const QString &title = QStringLiteral("Please Wait..."),
                       const QString &message = QStringLiteral("Getting things ready..."));
    // Closes the root navigator's top route, when `context` is still shown and there is a route to close.
    static void hide(QWidget *context);
};

#pragma once

#include "app/shared/widgets/layout/app_scaffold.h"

class AppButton;

// The page for a location that matches no route (or could not be resolved). "Go Home" pops the navigator
// holding the page back to its first route; it does not navigate to "/".
class NotFoundScreen : public AppScaffold {
    Q_OBJECT
public:
    explicit NotFoundScreen(QWidget *parent = nullptr);
    AppButton *goHomeButton() const { return m_goHome; }

private:
    AppButton *m_goHome;
};

#pragma once

#include "app/shared/widgets/navigation/navigator.h"
#include "app/shell/startup/my_upgrader.h"
#include "app/shared/widgets/layout/pass_through_host.h"

#include <QPointer>




// Shows its child; once shown, asks the upgrader whether the store has a newer version and then opens the
// upgrade dialog over the root navigator (a tap outside does not close it). Never on the desktop, whose
// checker knows no store.
class MyUpgradeAlert : public PassThroughHost {
    Q_OBJECT
public:
    MyUpgradeAlert(std::shared_ptr<MyUpgrader> upgrader, QPointer<Navigator> rootNavigator, QWidget *child = nullptr,
                   QWidget *parent = nullptr);
    Route *dialogRoute() const { return m_route; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::shared_ptr<MyUpgrader> m_upgrader;
    QPointer<Navigator> m_navigator;
    QPointer<Route> m_route;
    bool m_asked = false;
    void ask();
};

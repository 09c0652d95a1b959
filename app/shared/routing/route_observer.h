#pragma once

#include "app/shared/widgets/navigation/navigator.h"
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>




// Tells subscribed screens when another page covers their route or uncovers it again. It follows the
// navigator's route changes; a subscription ends when its route closes or its context object goes.
class RouteObserver : public QObject {
    Q_OBJECT
public:
    explicit RouteObserver(QObject *parent = nullptr);

    void attach(Navigator *navigator);
    struct Callbacks {
        std::function<void()> didPushNext; // another route now covers this one
        std::function<void()> didPopNext;  // this route is on top again
    };
    void subscribe(Route *route, QObject *context, Callbacks callbacks);
    int subscriberCount() const;

private:
    struct Entry {
        QPointer<Route> route;
        QPointer<QObject> context;
        Callbacks callbacks;
        bool onTop = false;
    };
    QPointer<Navigator> m_navigator;
    QList<Entry> m_entries;
    QMetaObject::Connection m_connection;
    void routesChanged();
};

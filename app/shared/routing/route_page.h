#pragma once

#include "app/core/utils/subscription.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// The page a route shows: hosts the screen its route builds and builds it again when asked (a value the
// screen depends on changed).
class RoutePage : public QWidget {
    Q_OBJECT
public:
    explicit RoutePage(std::function<QWidget *()> build, QWidget *parent = nullptr);

    QWidget *screen() const { return m_screen; }
    void rebuild();
    void setRebuildSubscriptions(std::vector<Subscription> subscriptions) { m_subscriptions = std::move(subscriptions); }
    int buildCount() const { return m_builds; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<QWidget *()> m_build;
    QPointer<QWidget> m_screen;
    int m_builds = 0;
    std::vector<Subscription> m_subscriptions;
};

/*
 * Gives each lifecycle state a name and keeps the ordered, duplicate-free observer list that
 * setState notifies of each real change.
 */
#include "app/platform/app_lifecycle.h"

QString appLifecycleStateName(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::resumed: return QStringLiteral("resumed");
    case AppLifecycleState::inactive: return QStringLiteral("inactive");
    case AppLifecycleState::hidden: return QStringLiteral("hidden");
    case AppLifecycleState::paused: return QStringLiteral("paused");
    case AppLifecycleState::detached: return QStringLiteral("detached");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("resumed");
}

void AppLifecycle::addObserver(AppLifecycleObserver *observer)
{
    if (observer && !observers_.contains(observer))
        observers_.append(observer);
}

void AppLifecycle::removeObserver(AppLifecycleObserver *observer) { observers_.removeAll(observer); }

void AppLifecycle::setState(AppLifecycleState state)
{
    if (state == state_)
        return;
    state_ = state;
    // Iterating a copy lets observers add or remove observers during the loop without disturbing
    // it.
    const QList<AppLifecycleObserver *> snapshot = observers_;
    for (AppLifecycleObserver *observer : snapshot) {
        // An observer removed earlier in this round is skipped. One added during the round is not
        // in the copy and hears only later changes.
        if (observers_.contains(observer))
            observer->didChangeAppLifecycleState(state);
    }
}

#pragma once

#include <QList>
#include <QString>

// The application's lifecycle as the rest of the code sees it. On the desktop, "paused" means the main
// window is minimised or hidden; losing focus alone is only "inactive".
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

QString appLifecycleStateName(AppLifecycleState state);

class AppLifecycleObserver {
public:
    virtual ~AppLifecycleObserver() = default;
    virtual void didChangeAppLifecycleState(AppLifecycleState state) = 0;
};

// Holds the current state and tells registered observers of each change, synchronously, in registration
// order. An observer may register or remove observers (itself included) while being told.
class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;

    AppLifecycleState state() const { return state_; }
    // Registering an observer twice keeps one registration.
    void addObserver(AppLifecycleObserver *observer);
    void removeObserver(AppLifecycleObserver *observer);
    bool hasObserver(AppLifecycleObserver *observer) const { return observers_.contains(observer); }

protected:
    // Stores `state` and tells the observers, unless it equals the current state.
    void setState(AppLifecycleState state);

private:
    AppLifecycleState state_ = AppLifecycleState::resumed;
    QList<AppLifecycleObserver *> observers_;
};

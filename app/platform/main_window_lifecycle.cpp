/*
 * Feeds AppLifecycle states from the main window's show, hide, minimise and focus events through
 * an event filter. Once quitting sets detached, the filter passes events on without changing
 * state.
 */
#include "app/platform/main_window_lifecycle.h"

#include <QCoreApplication>
#include <QEvent>

MainWindowLifecycle::MainWindowLifecycle(QObject *parent) : QObject(parent)
{
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this]() { setState(AppLifecycleState::detached); });
}

void MainWindowLifecycle::attach(QWidget *window)
{
    // The old window stops feeding events before the new one is followed.
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
}

bool MainWindowLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    // Events of other objects, and every event after detached, pass through unchanged. The filter
    // never swallows an event.
    if (watched != window_ || state() == AppLifecycleState::detached)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (window_->isMinimized())
            windowBecameInvisible();
        else if (window_->isVisible())
            windowBecameVisible();
        break;
    case QEvent::Hide:
        windowBecameInvisible();
        break;
    case QEvent::Show:
        // A Show arriving while minimised does not count as visible.
        if (!window_->isMinimized())
            windowBecameVisible();
        break;
    case QEvent::WindowDeactivate:
        // Only resumed drops to inactive, so losing focus while hidden or paused does not replace
        // that state.
        if (state() == AppLifecycleState::resumed)
            setState(AppLifecycleState::inactive);
        break;
    case QEvent::WindowActivate:
        if (state() == AppLifecycleState::inactive)
            setState(AppLifecycleState::resumed);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowLifecycle::windowBecameInvisible()
{
    // Repeated hides or minimises do not report hidden again. Otherwise hidden is always passed
    // through on the way to paused.
    if (state() == AppLifecycleState::paused)
        return;
    setState(AppLifecycleState::hidden);
    setState(AppLifecycleState::paused);
}

void MainWindowLifecycle::windowBecameVisible()
{
    // From inactive or resumed, becoming visible changes nothing.
    if (state() == AppLifecycleState::hidden || state() == AppLifecycleState::paused)
        setState(AppLifecycleState::resumed);
}

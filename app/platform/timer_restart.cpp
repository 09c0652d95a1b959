/*
 * Swaps a timer in one step: the old one is stopped and deleted later, and a fresh one is
 * connected to `context` and started.
 */
#include "app/platform/timer_restart.h"

void restartTimer(TimerFactory &factory, std::unique_ptr<AppTimer> &timer, std::chrono::milliseconds interval,
                  QObject *context, std::function<void()> onTimeout, TimerRepeat repeat)
{
    dropTimerLater(timer);
    timer = factory.createTimer();
    timer->setSingleShot(repeat == TimerRepeat::once);
    QObject::connect(timer.get(), &AppTimer::timeout, context, std::move(onTimeout));
    timer->start(interval);
}

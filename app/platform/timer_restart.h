#pragma once

#include "app/platform/timer_factory.h"

#include <chrono>
#include <functional>
#include <memory>

enum class TimerRepeat { every, once };

// Drops `timer` (see dropTimerLater) and puts in its place a new one of `factory`, started, that runs
// `onTimeout` every `interval` (once for TimerRepeat::once) while `context` lives.
void restartTimer(TimerFactory &factory, std::unique_ptr<AppTimer> &timer, std::chrono::milliseconds interval,
                  QObject *context, std::function<void()> onTimeout, TimerRepeat repeat = TimerRepeat::every);

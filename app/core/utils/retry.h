#pragma once

#include "app/platform/timer_factory.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>

// Runs `action` up to three times, one second apart; the third failure propagates as it was thrown.
template <typename T>
QCoro::Task<T> retry(std::function<QCoro::Task<T>()> action, std::shared_ptr<TimerFactory> timers,
                     int attempts = 3, std::chrono::milliseconds pause = std::chrono::seconds(1))
{
    for (int attempt = 1;; ++attempt) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await action();
                co_return;
            } else {
                co_return co_await action();
            }
        } catch (...) {
            if (attempt >= attempts)
                throw;
        }
        co_await timers->sleep(pause);
    }
}

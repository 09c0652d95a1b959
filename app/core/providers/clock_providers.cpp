/*
 * Builds the container's time sources from their real implementations: a Qt timer factory, the
 * system wall clock and the system monotonic clock. Each is made once per container, when it is
 * first read.
 */
#include "app/core/providers/clock_providers.h"

const Provider<std::shared_ptr<TimerFactory>> timerFactoryProvider(
    QStringLiteral("timerFactoryProvider"), [](Ref &) -> std::shared_ptr<TimerFactory> { return std::make_shared<QtTimerFactory>(); });

const Provider<std::shared_ptr<WallClock>> wallClockProvider(
    QStringLiteral("wallClockProvider"), [](Ref &) -> std::shared_ptr<WallClock> { return std::make_shared<SystemWallClock>(); });

const Provider<std::shared_ptr<AppClock>> appClockProvider(
    QStringLiteral("appClockProvider"), [](Ref &) -> std::shared_ptr<AppClock> { return std::make_shared<SystemClock>(); });

/*
 * Creates one LockoutCountdown per lock end and exposes its stream; the countdown is disposed
 * together with the provider.
 */
#include "app/features/school_auth/presentation/providers/lockout_seconds_left_provider.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/utils/event_dispatch.h"
#include "app/features/school_auth/presentation/controllers/lockout_countdown.h"

const StreamProviderFamily<qint64, QDateTime> lockoutSecondsLeftProvider(
    QStringLiteral("lockoutSecondsLeftProvider"), [](Ref &ref, const QDateTime &lockEnd) -> Stream<qint64> {
        auto countdown = std::make_shared<LockoutCountdown>(lockEnd, ref.watch(wallClockProvider), ref.watch(timerFactoryProvider));
        ref.onDispose([countdown]() { countdown->dispose(); });
        // The provider subscribes once this returns; the first value follows on the next turn.
        std::weak_ptr<LockoutCountdown> weak = countdown;
        // Started on the next turn through a weak pointer, so a provider disposed before then
        // starts nothing. Example: an end 90.5 s ahead gives 91 as the first value.
        postToEventLoop([weak]() {
            if (auto c = weak.lock())
                c->start();
        });
        return countdown->stream();
    });

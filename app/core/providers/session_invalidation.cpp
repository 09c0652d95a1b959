/*
 * Connects a building provider to the session service's transitions and invalidates it on a change
 * from ready to unauthenticated; the connection is cut when that provider's value is disposed.
 */
#include "app/core/providers/session_invalidation.h"

#include "app/core/providers/session_providers.h"

void invalidateOnLogout(Ref &ref)
{
    const auto service = ref.read(sessionLifecycleServiceProvider);
    std::weak_ptr<Ref> weak = ref.weak_from_this();
    const QMetaObject::Connection connection = QObject::connect(
        service.get(), &SessionLifecycleService::transitioned, service.get(),
        [weak](const SessionState &previous, const SessionState &current) {
            if (previous.status != SessionStatus::ready || current.status != SessionStatus::unauthenticated)
                return;
            // The weak pointer and mounted() check make a signal after the Ref is gone or
            // unmounted do nothing.
            if (auto r = weak.lock(); r && r->mounted())
                r->invalidateSelf();
        });
    ref.onDispose([connection]() { QObject::disconnect(connection); });
}

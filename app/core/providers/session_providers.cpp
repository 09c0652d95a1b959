/*
 * Defines the session providers: a per-container epoch, the session state mirrored from the
 * lifecycle service's signal, the user id mirrored from that state by a listener, and the pending
 * sign-out, which looks up its preferences store through a container link when used. Mirrored
 * values are replaced through setSelf() from callbacks, and each connection or subscription is cut
 * in onDispose().
 */
#include "app/core/providers/session_providers.h"

#include "app/core/providers/container_link.h"
#include "app/core/providers/shared_preferences_provider.h"

const Provider<std::shared_ptr<SessionEpoch>> sessionEpochProvider(
    QStringLiteral("sessionEpochProvider"), [](Ref &) { return std::make_shared<SessionEpoch>(); });

const Provider<SessionState> sessionStateProvider(QStringLiteral("sessionStateProvider"), [](Ref &ref) {
    // Watched, so a rebuilt service rebuilds this state and connects to the new service.
    auto service = ref.watch(sessionLifecycleServiceProvider);
    std::weak_ptr<Ref> weak = ref.weak_from_this();
    SessionLifecycleService *source = service.get();
    auto connection = QObject::connect(source, &NotifierBase::stateChanged, [weak, source]() {
        // The weak Ref turns a signal arriving after the Ref is gone into a no-op.
        if (auto r = weak.lock())
            r->setSelf(source->state());
    });
    ref.onDispose([connection]() { QObject::disconnect(connection); });
    return service->state();
});

const Provider<std::optional<QString>> sessionUserIdProvider(QStringLiteral("sessionUserIdProvider"), [](Ref &ref) {
    // Listens rather than watches: a watched state change would rebuild this and everything that watches it.
    std::weak_ptr<Ref> weak = ref.weak_from_this();
    auto subscription = std::make_shared<Subscription>(ref.container().listen<SessionState>(
        sessionStateProvider, [weak](const SessionState &state) {
            if (auto r = weak.lock())
                r->setSelf(state.userId);
        }));
    ref.onDispose([subscription]() { subscription->cancel(); });
    // The first value comes from the state at build time; later ones arrive through the listener
    // above.
    return ref.read(sessionStateProvider).userId;
});

const Provider<std::shared_ptr<PendingSignOut>> pendingSignOutProvider(QStringLiteral("pendingSignOutProvider"), [](Ref &ref) {
    const ContainerLink link(ref);
    // The preferences store is read when used: a container may get its store after this is built.
    return std::make_shared<PendingSignOut>([link]() -> std::shared_ptr<PreferencesStore> {
        return link.alive() ? link.read(sharedPreferencesProvider) : nullptr;
    });
});

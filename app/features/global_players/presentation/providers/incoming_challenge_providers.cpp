/*
 * Wires up the incoming-challenge notifier and service. The service gets its collaborators as
 * closures that look them up through a ContainerLink on each call. Each call therefore sees the
 * current data source, session state, notifiers and start gate. Router actions go through a weak
 * pointer: once the router is gone they do nothing, or answer an empty location or false.
 * initialize runs once, right after construction, before the provider hands the service out.
 */
#include "app/features/global_players/presentation/providers/incoming_challenge_providers.h"

#include "app/core/providers/container_link.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/global_players/presentation/providers/global_players_providers.h"
#include "app/features/global_players/presentation/providers/pending_challenge_provider.h"
#include "app/features/global_players/presentation/widgets/challenge_status_modal.h"
#include "app/shared/routing/router_provider.h"

const Provider<std::shared_ptr<IncomingChallengeNotifier>> incomingChallengeNotifierProvider(
    QStringLiteral("incomingChallengeNotifierProvider"), [](Ref &) { return std::make_shared<IncomingChallengeNotifier>(); },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<IncomingChallengeService>> incomingChallengeServiceProvider(
    QStringLiteral("incomingChallengeServiceProvider"), [](Ref &ref) {
        const ContainerLink link(ref);
        // Held weakly: the router outlives the service in the application, but a test may drop it first.
        std::weak_ptr<AppRouter> router = ref.read(routerProvider);
        IncomingChallengeService::Dependencies d;
        d.live = ref.read(vantrelWsServiceProvider);
        // Looked up per call rather than held, so the auto-dispose data source is built again
        // whenever it is needed.
        d.challenges = [link]() { return link.read(challengesRemoteDataSourceProvider); };
        d.session = [link]() { return link.read(sessionLifecycleServiceProvider)->state(); };
        d.incoming = [link]() { return link.read(incomingChallengeNotifierProvider); };
        d.pending = [link]() { return link.read(pendingChallengeNotifierProvider); };
        d.startGate = [link]() { return link.read(matchStartGateProvider); };
        d.location = [router]() {
            const auto r = router.lock();
            // No router gives an empty location.
            return r ? r->currentLocation() : QString();
        };
        d.hasNavigator = [router]() {
            const auto r = router.lock();
            // No router, no navigator, or a navigator with no routes all count as having no
            // navigator.
            return r && r->navigator() && r->navigator()->routeCount() > 0;
        };
        d.go = [router](const QString &location, const QVariantMap &extra) {
            if (const auto r = router.lock())
                r->go(location, extra);
        };
        d.pop = [router]() {
            const auto r = router.lock();
            // Pops only when there is a router, a navigator and something to pop; otherwise it
            // answers false without trying.
            return r && r->navigator() && r->navigator()->canPop() && r->pop();
        };
        d.showStatusNotice = [router](const QString &name, const QString &status, std::function<void()> dismissed) {
            if (const auto r = router.lock())
                ChallengeStatusModal::show(r->navigator(), std::move(dismissed), name, status);
        };
        auto service = std::make_shared<IncomingChallengeService>(std::move(d));
        service->initialize();
        return service;
    });

/*
 * Builds the app's router with a redirect that reads a RouterRefreshSignals mirror of the session
 * and the update gate, kept in step with both services.
 */
#include "app/shared/routing/router_provider.h"

#include "app/core/providers/app_update_gate_provider.h"
#include "app/shell/routing/app_routes.h"
#include "app/shell/routing/global_redirect.h"
#include "app/shared/routing/router_refresh_signals.h"
#include "app/core/providers/session_providers.h"
#include "app/shell/screens/splash_animation_complete_provider.h"

std::shared_ptr<AppRouter> makeAppRouter(ProviderContainer &container, std::vector<RouteDefinition> routes)
{
    auto *refreshSignals = new RouterRefreshSignals;
    const std::shared_ptr<SplashAnimationFlag> splash = container.read(splashAnimationCompleteProvider);
    QPointer<RouterRefreshSignals> mirror(refreshSignals);
    // Reads the mirror through a QPointer, so once the signals object is gone the redirect lets
    // every navigation through.
    auto redirect = [mirror, splash](const QString &path, const QUrlQuery &query) -> std::optional<QString> {
        if (!mirror)
            return std::nullopt;
        RedirectInputs inputs{mirror->session(), mirror->updateRequired(), splash->value()};
        return globalRedirect(inputs, path, query);
    };
    auto router = std::make_shared<AppRouter>(container, std::move(routes), redirect);
    router->setRefreshSignals(refreshSignals);

    const std::shared_ptr<SessionLifecycleService> session = container.read(sessionLifecycleServiceProvider);
    // Seeded with the current state before connecting, so the first redirect already sees the real
    // session.
    refreshSignals->setSession(session->state());
    QObject::connect(session.get(), &SessionLifecycleService::stateChanged, refreshSignals,
                     [mirror, session] { if (mirror) mirror->setSession(session->state()); });

    const std::shared_ptr<AppUpdateGate> gate = container.read(appUpdateGateProvider);
    refreshSignals->setUpdateRequired(gate->state().has_value());
    // An update counts as required whenever the gate's state holds a value. Using refreshSignals
    // as the context ends the connection when it is destroyed.
    QObject::connect(gate.get(), &AppUpdateGate::stateChanged, refreshSignals,
                     [mirror, gate] { if (mirror) mirror->setUpdateRequired(gate->state().has_value()); });
    return router;
}

const Provider<std::shared_ptr<AppRouter>> routerProvider(QStringLiteral("routerProvider"), [](Ref &ref) {
    return makeAppRouter(ref.container(), appRoutes());
});

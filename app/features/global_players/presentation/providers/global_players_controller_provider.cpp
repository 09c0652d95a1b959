/*
 * Builds the shared online-players fetch and the players controller from providers. The controller
 * provider reads the fetch, which is kept alive, so a rebuilt controller joins a fetch already in
 * flight. The controller is rebuilt through a weak handle on its own Ref in three cases: on
 * logout, when the live socket becomes connected, and when the controller calls refetch. A live
 * socket's events are routed to the controller before it loads.
 */
#include "app/features/global_players/presentation/providers/global_players_controller_provider.h"

#include "app/core/providers/container_link.h"
#include "app/core/providers/session_invalidation.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/global_players/presentation/providers/global_players_providers.h"

namespace {
// True only for a loaded value equal to connected; a loading or error value counts as not
// connected.
bool playersSeeConnected(const AsyncValue<WsConnectionState> &state)
{
    return state.hasData() && state.value() == WsConnectionState::connected;
}
} // namespace

const Provider<std::shared_ptr<OnlinePlayersFetch>> onlinePlayersFetchProvider(
    QStringLiteral("onlinePlayersFetchProvider"),
    [](Ref &ref) { return std::make_shared<OnlinePlayersFetch>(ref.watch(globalPlayersRepositoryProvider)); });

const Provider<std::shared_ptr<GlobalPlayersController>> globalPlayersControllerProvider(
    QStringLiteral("globalPlayersControllerProvider"),
    [](Ref &ref) {
        invalidateOnLogout(ref);
        // Weak so the refetch closure, held by the listener and the controller, does not keep the
        // Ref alive after disposal; a call after that does nothing.
        std::weak_ptr<Ref> weak = ref.weak_from_this();
        const auto refetch = [weak]() {
            if (auto self = weak.lock())
                self->invalidateSelf();
        };
        // Changes only: reacting to the current value would rebuild the controller with every build.
        ref.listen<AsyncValue<WsConnectionState>>(
            wsConnectionStateProvider, [refetch](const AsyncValue<WsConnectionState> &previous, const AsyncValue<WsConnectionState> &next) {
                // Only the edge into connected refetches: loading to connected or disconnected to
                // connected rebuilds the controller, while connected to connected does nothing.
                if (playersSeeConnected(next) && !playersSeeConnected(previous))
                    refetch();
            });
        // The user id is looked up when asked, so the controller sees the current user; once the
        // container link is dead it answers no user.
        const ContainerLink link(ref);
        GlobalPlayersController::Dependencies d;
        d.fetch = ref.read(onlinePlayersFetchProvider);
        d.repository = ref.read(globalPlayersRepositoryProvider);
        d.currentUserId = [link]() -> std::optional<QString> {
            if (!link.alive())
                return std::nullopt;
            const std::optional<AuthUser> user = link.read(currentUserProvider);
            return user ? std::optional<QString>(user->uid) : std::nullopt;
        };
        d.refetch = refetch;
        auto controller = std::make_shared<GlobalPlayersController>(std::move(d));
        if (const auto live = ref.read(vantrelWsServiceProvider)) {
            // The listener captures a raw pointer rather than the shared_ptr, so it does not own
            // the controller it is handed to.
            GlobalPlayersController *raw = controller.get();
            controller->keep(live->events().listen([raw](const QJsonObject &event) { raw->onSocketEvent(event); }));
        }
        // Loads only after the socket listener is attached, so events arriving during the first
        // fetch already reach the controller.
        controller->load();
        return controller;
    },
    ProviderLifetime::autoDispose);

/*
 * Builds a race controller that is disposed together with its screen. Its two user lookups are
 * lambdas over a ContainerLink and are asked each time they run, so they see the current sign-in
 * and give nothing once the container is gone. Disposal reaches the controller through a weak
 * pointer, so the hook does not keep it alive.
 */
#include "app/features/games/maths_challenge/presentation/providers/race_game_providers.h"

#include "app/core/providers/container_link.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/utils/app_logger.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/games/maths_challenge/presentation/controllers/race_game_controller.h"
#include "app/features/games/maths_challenge/presentation/providers/maths_repository_provider.h"

namespace {

std::optional<QString> raceUidOf(const AsyncValue<std::optional<AuthUser>> &value)
{
    const auto user = value.valueOrNull();
    // No value yet, no signed-in user, or an empty uid all count as no user.
    if (!user || !*user || (*user)->uid.isEmpty())
        return std::nullopt;
    return (*user)->uid;
}

} // namespace

const Provider<std::shared_ptr<RaceGameController>> raceGameControllerProvider(
    QStringLiteral("raceGameControllerProvider"),
    [](Ref &ref) {
        const ContainerLink link(ref);
        auto controller = std::make_shared<RaceGameController>(RaceGameController::Dependencies{
            .repository = ref.read(mathsRepositoryProvider),
            .service = ref.read(vantrelWsServiceProvider),
            .userId = [link]() -> std::optional<QString> {
                if (!link.alive())
                    return std::nullopt;
                // The local user wins; the personal sign-in is read only when no local uid is
                // found.
                if (auto uid = raceUidOf(link.read(localUserProvider)))
                    return uid;
                // Reading the sign-in state may throw; that is logged and treated as no user.
                try {
                    return raceUidOf(link.read(authStateChangesProvider));
                } catch (...) {
                    AppLogger::w(QStringLiteral("RaceGame: the personal sign-in could not be read"));
                    return std::nullopt;
                }
            },
            .clock = ref.read(appClockProvider),
            .timers = ref.read(timerFactoryProvider),
            .sessionUserId = [link]() -> std::optional<QString> {
                return link.alive() ? link.read(sessionUserIdProvider) : std::nullopt;
            },
            .recorder = ref.read(playRecorderProvider),
            .analytics = {}});
        ref.onDispose([weak = std::weak_ptr<RaceGameController>(controller)] {
            // Does nothing when the controller is already gone.
            if (auto c = weak.lock())
                c->dispose();
        });
        return controller;
    },
    ProviderLifetime::autoDispose);

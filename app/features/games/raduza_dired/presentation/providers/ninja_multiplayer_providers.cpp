/*
 * Wires the duel's repository and controller into the provider container, both auto-disposed. The
 * controller depends on the repository and on the live connection through watch, and only reads
 * timers, clocks, time and session. Each provider registers a dispose hook for what it built, so
 * the repository's batch is sent and the controller's timers and listeners stop when the container
 * lets them go.
 */
#include "app/features/games/raduza_dired/presentation/providers/ninja_multiplayer_providers.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/time_service_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/games/raduza_dired/data/ninja_multiplayer_repository_impl.h"
#include "app/features/games/raduza_dired/presentation/controllers/ninja_multiplayer_controller.h"

const Provider<std::shared_ptr<NinjaMultiplayerRepository>> ninjaMultiplayerRepositoryProvider(
    QStringLiteral("ninjaMultiplayerRepositoryProvider"),
    [](Ref &ref) -> std::shared_ptr<NinjaMultiplayerRepository> {
        // The connection service and the match-start gate come through watch; the timer factory
        // and wall clock are read once when the repository is built.
        auto repository = std::make_shared<NinjaMultiplayerRepositoryImpl>(NinjaMultiplayerRepositoryImpl::Dependencies{
            .service = ref.watch(vantrelWsServiceProvider),
            .gate = ref.watch(matchStartGateProvider),
            .timers = ref.read(timerFactoryProvider),
            .wallClock = ref.read(wallClockProvider)});
        // The hook captures the shared pointer, so the repository stays alive until its own
        // dispose has run.
        ref.onDispose([repository] { repository->dispose(); });
        return repository;
    },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<NinjaMultiplayerController>> ninjaMultiplayerControllerProvider(
    QStringLiteral("ninjaMultiplayerControllerProvider"),
    [](Ref &ref) {
        // The services are captured in the lambdas below, so the current time and the session's
        // user id are looked up at each call rather than fixed when the controller is built.
        const std::shared_ptr<TimeService> time = ref.read(timeServiceProvider);
        const std::shared_ptr<SessionLifecycleService> session = ref.read(sessionLifecycleServiceProvider);
        auto controller = std::make_shared<NinjaMultiplayerController>(NinjaMultiplayerController::Dependencies{
            .repository = ref.watch(ninjaMultiplayerRepositoryProvider),
            .service = ref.watch(vantrelWsServiceProvider),
            .timers = ref.read(timerFactoryProvider),
            .clock = ref.read(appClockProvider),
            .now = [time] { return time->now(); },
            .sessionUserId = [session] { return session->state().userId; },
            .recorder = ref.read(playRecorderProvider)});
        // A weak pointer keeps the hook from holding the controller alive; if nothing else still
        // owns it when disposal runs, dispose is skipped.
        ref.onDispose([weak = std::weak_ptr<NinjaMultiplayerController>(controller)] {
            if (auto c = weak.lock())
                c->dispose();
        });
        return controller;
    },
    ProviderLifetime::autoDispose);

/*
 * Provides the solo-game controller and collects, from a container, the services a Number Ninja
 * game needs.
 */
#include "app/features/games/raduza_dired/presentation/providers/number_ninja_providers.h"

#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/features/games/raduza_dired/presentation/controllers/number_ninja_controller.h"

const Provider<std::shared_ptr<NumberNinjaController>> numberNinjaControllerProvider(
    QStringLiteral("numberNinjaControllerProvider"),
    [](Ref &ref) {
        // Database, recorder and wall clock all come through watch, so a change to any of them
        // yields a new controller.
        return std::make_shared<NumberNinjaController>(NumberNinjaController::Dependencies{
            .database = ref.watch(databaseProvider),
            .recorder = ref.watch(playRecorderProvider),
            .wallClock = ref.watch(wallClockProvider)});
    },
    ProviderLifetime::autoDispose);

// Fills six of the seven dependencies and leaves makeEngine empty, which the game treats as the
// ordinary engine. Each value is read once, so a later change to a provider does not reach a game
// that already exists.
NumberNinjaGame::Dependencies ninjaGameDependencies(ProviderContainer &container)
{
    NumberNinjaGame::Dependencies deps;
    deps.timers = container.read(timerFactoryProvider);
    deps.clock = container.read(appClockProvider);
    deps.wallClock = container.read(wallClockProvider);
    deps.audio = container.read(audioServiceProvider);
    deps.preferences = container.read(sharedPreferencesProvider);
    deps.lifecycle = container.read(appLifecycleProvider);
    return deps;
}

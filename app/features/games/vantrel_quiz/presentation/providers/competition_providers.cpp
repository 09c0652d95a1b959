/*
 * Builds a CompetitionController from the session user, the attempt store, the time service,
 * network info, the repository, the play recorder, the timer factory and the wall clock. Every
 * dependency is watched, so a change in any of them builds a new controller. autoDispose lets the
 * controller go once nothing listens to the provider.
 */
#include "app/features/games/vantrel_quiz/presentation/providers/competition_providers.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/time_service_provider.h"
#include "app/features/games/vantrel_quiz/providers/quiz_providers.h"

const Provider<std::shared_ptr<CompetitionController>> competitionControllerProvider(
    QStringLiteral("competitionControllerProvider"),
    [](Ref &ref) {
        // Designated initialisers must follow the declaration order of Dependencies' members.
        return std::make_shared<CompetitionController>(CompetitionController::Dependencies{
            .userId = ref.watch(sessionUserIdProvider),
            .store = ref.watch(quizAttemptStoreProvider),
            .timeService = ref.watch(timeServiceProvider),
            .networkInfo = ref.watch(networkInfoProvider),
            .repository = ref.watch(quizRepositoryProvider),
            .playRecorder = ref.watch(playRecorderProvider),
            .timers = ref.watch(timerFactoryProvider),
            .wallClock = ref.watch(wallClockProvider),
        });
    },
    ProviderLifetime::autoDispose);

/*
 * Builds the maths repository from the live connection service, the match start gate, the timer
 * factory and the wall clock, taking each with ref.read when the provider is built.
 */
#include "app/features/games/maths_challenge/presentation/providers/maths_repository_provider.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/games/maths_challenge/data/maths_repository_impl.h"

const Provider<std::shared_ptr<MathsRepository>> mathsRepositoryProvider(
    QStringLiteral("mathsRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<MathsRepository> {
        return std::make_shared<MathsRepositoryImpl>(
            MathsRepositoryImpl::Dependencies{.service = ref.read(vantrelWsServiceProvider),
                                              .gate = ref.read(matchStartGateProvider),
                                              .timers = ref.read(timerFactoryProvider),
                                              .wallClock = ref.read(wallClockProvider)});
    });

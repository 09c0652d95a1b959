#include "app/features/games/maths_challenge/presentation/providers/solo_game_providers.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/utils/app_logger.h"
#include "app/features/games/maths_challenge/domain/services/solo_run_services.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_game_controller.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_topic_controller.h"

namespace {

// Stands in until the learner's level, the play-session record and the cloud sync are wired here: plays at
// novice level (as a failed level read does) and records nothing.
class LocalSoloRunServices final : public SoloRunServices {
public:
    QCoro::Task<PlayerLevel> playerLevel() override { co_return PlayerLevel::novice; }
    QCoro::Task<void> recordPlaySession() override
    {
        AppLogger::d(QStringLiteral("Solo practice: no play-session record available"));
        co_return;
    }
    void requestSync() override {}
};

} // namespace

const Provider<std::shared_ptr<SoloRunServices>> soloRunServicesProvider(
    QStringLiteral("soloRunServicesProvider"),
    [](Ref &) -> std::shared_ptr<SoloRunServices> { return std::make_shared<LocalSoloRunServices>(); });

const Provider<std::shared_ptr<SoloGameController>> soloGameControllerProvider(
    QStringLiteral("soloGameControllerProvider"),
    [](Ref &ref) {
        auto controller = std::make_shared<SoloGameController>(SoloGameController::Dependencies{
            ref.watch(databaseProvider), ref.watch(soloRunServicesProvider), ref.watch(timerFactoryProvider),
            ref.watch(appClockProvider), ref.watch(wallClockProvider)});
        ref.onDispose([controller]() { controller->dispose(); });
        return controller;
    },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<SoloTopicController>> soloTopicControllerProvider(
    QStringLiteral("soloTopicControllerProvider"),
    [](Ref &ref) { return std::make_shared<SoloTopicController>(ref.watch(sharedPreferencesProvider)); },
    ProviderLifetime::autoDispose);

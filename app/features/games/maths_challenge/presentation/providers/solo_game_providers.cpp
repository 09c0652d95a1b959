/*
 * Wires the solo run: the progress source over the database, the solo game controller and the
 * topic controller, all auto-disposed. The game controller reads the learner's level through
 * PlayerLevelReader, which listens to the level provider until its first value that is not loading
 * and turns it into a result or an exception. On disposal the controller is disposed first and the
 * reader closed second, so a level read still waiting ends with an error that startGame then
 * ignores.
 */
#include "app/features/games/maths_challenge/presentation/providers/solo_game_providers.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/container_link.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/sync/cycle_completion.h"
#include "app/features/games/maths_challenge/data/maths_progress_local_source.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_game_controller.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_topic_controller.h"

#include <stdexcept>

namespace {

// Reads the first settled value of the learner's level: the data, or its error as an exception. A read still
// waiting when the controller goes ends with an error, so no coroutine is left hanging.
class PlayerLevelReader final {
public:
    explicit PlayerLevelReader(ContainerLink link) : m_link(std::move(link)) {}

    QCoro::Task<PlayerLevel> read()
    {
        // A closed reader or a gone container fails the read without listening.
        if (m_closed || !m_link.alive())
            throw std::runtime_error("the run has ended");
        // Shared with the listener, which may run after this frame has suspended.
        auto settled = std::make_shared<std::optional<AsyncValue<PlayerLevel>>>();
        const auto done = std::make_shared<CycleCompletion>();
        // Recorded so close can wake this read.
        m_pending.push_back(done);
        Subscription subscription = m_link.container().listen<AsyncValue<PlayerLevel>>(
            playerLevelProvider,
            [settled, done](const AsyncValue<PlayerLevel> &value) {
                // Loading values, and any value after the first settled one, are ignored.
                if (value.isLoading() || done->isDone())
                    return;
                *settled = value;
                done->complete();
            },
            true);
        auto wait = done->wait();
        co_await std::move(wait);
        subscription.cancel();
        // Woken by close without a value, so the read fails; startGame then falls back to novice
        // or stops.
        if (!*settled)
            throw std::runtime_error("the run has ended");
        if ((*settled)->hasError())
            throw std::runtime_error((*settled)->errorMessage().toStdString());
        co_return (*settled)->value();
    }

    // Ends the reads still waiting; no later read touches the container.
    void close()
    {
        m_closed = true;
        // std::exchange leaves m_pending empty, so a second close completes nothing again.
        for (const auto &pending : std::exchange(m_pending, {}))
            pending->complete();
    }

private:
    ContainerLink m_link;
    bool m_closed = false;
    std::vector<std::shared_ptr<CycleCompletion>> m_pending;
};

} // namespace

const Provider<std::shared_ptr<MathsProgressLocalSource>> mathsProgressLocalSourceProvider(
    QStringLiteral("mathsProgressLocalSourceProvider"),
    [](Ref &ref) { return std::make_shared<MathsProgressLocalSource>(ref.watch(databaseProvider)); },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<SoloGameController>> soloGameControllerProvider(
    QStringLiteral("soloGameControllerProvider"),
    [](Ref &ref) {
        // Shared by the readLevel lambda and the dispose hook.
        auto reader = std::make_shared<PlayerLevelReader>(ContainerLink(ref));
        auto controller = std::make_shared<SoloGameController>(SoloGameController::Dependencies{
            .progress = ref.watch(mathsProgressLocalSourceProvider),
            .readLevel = [reader]() { return reader->read(); },
            .recorder = ref.watch(playRecorderProvider),
            .timers = ref.watch(timerFactoryProvider),
            .clock = ref.watch(appClockProvider),
            .wallClock = ref.watch(wallClockProvider)});
        ref.onDispose([controller, reader]() {
            // Disposed before the reader closes, so the failed read that wakes next finds m_active
            // false and publishes nothing.
            controller->dispose();
            reader->close();
        });
        return controller;
    },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<SoloTopicController>> soloTopicControllerProvider(
    QStringLiteral("soloTopicControllerProvider"),
    [](Ref &ref) { return std::make_shared<SoloTopicController>(ref.watch(sharedPreferencesProvider)); },
    ProviderLifetime::autoDispose);

#pragma once

#include "app/core/api/api_client.h"
#include "app/core/network/sntp_client.h"
#include "app/core/network/time_service.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/time_service_provider.h"
#include "app/core/session/session_lifecycle_service.h"
#include "app/core/theme/app_motion.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"
#include "app/features/games/vantrel_quiz/providers/quiz_providers.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/widgets/animations/shared_element_flight.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/learner_users_row.h"
#include "tests/support/local_screen_root.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_sntp_server.h"
#include "tests/support/run_task.h"

#include <QDeadlineTimer>
#include <QSequentialAnimationGroup>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The weekly quiz's pages in a real window on the application's router, over the fake backend (real sockets), a
// temporary database and preferences, one fake clock, hand-set reachability and lifecycle, and a signed-in
// learner "u1" of the beginner category.
struct QuizScreenHarness : LocalScreenRoot {
    FakeHttpServer server;
    FakeSntpServer sntp;
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    std::shared_ptr<TimeService> timeService;

    explicit QuizScreenHarness(QSize size)
    {
        timeService = std::make_shared<TimeService>(time, std::make_shared<SntpClient>(QStringLiteral("127.0.0.1"), sntp.port(), time));
        runTask(timeService->syncTime());
        runTask(database->run([](DbSession &s) {
            s.execute(QStringLiteral("INSERT INTO users (uid, email, display_name, age_category) VALUES ('u1', 'a@b.c', 'Ada', 'beginner')"),
                      {}, {QStringLiteral("users")});
        }));
        auto api = std::make_shared<APIClient>(APIClient::Options{server.baseUrl(), std::nullopt, {}, nullptr, time, time});
        std::shared_ptr<QuizRepository> repository =
            std::make_shared<QuizRepositoryImpl>(std::make_shared<QuizRemoteDataSource>(api));
        network->online = true;
        // The sync sees no network: asked for, it does nothing (the quiz's own calls go to the fake backend).
        auto syncOffline = std::make_shared<FakeNetworkInfo>();
        syncOffline->online = false;
        openRoot(localOverrides({
            overrideWithValue(cloudSyncManagerProvider, syncManagerOn(database, syncOffline, time)),
            overrideWithValue(networkInfoProvider, std::shared_ptr<INetworkInfo>(network)),
            overrideWithValue(appLifecycleProvider, std::shared_ptr<AppLifecycle>(lifecycle)),
            overrideWithValue(timeServiceProvider, timeService),
            overrideWithValue(quizRepositoryProvider, repository),
            overrideWithValue(playRecorderProvider, std::shared_ptr<PlayRecorder>(recorder)),
            learnerUsersRow(),
        }), {.size = size, .instantAnimations = true});
    }

    // Ends a page fade and the card's flight into the header at once.
    void settle() override
    {
        endPageFade();
        for (SharedElementFlight *flight : window.findChildren<SharedElementFlight *>())
            flight->animation()->setCurrentTime(flight->animation()->duration());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Lets replies from the fake backend and the database come back, within a real-time bound. A page fade and
    // the card's flight run on the fake clock: each round ends them, as a settle does, so a page that goes or
    // comes with a fade is never waited for until the bound runs out.
    bool settleUntil(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(std::chrono::seconds(10));
        while (!done() && !deadline.hasExpired()) {
            settle();
            time->advance(std::chrono::milliseconds(0)); // zero-delay work on the fake timers, and posted events
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        }
        settle();
        return done();
    }
    void save(const QString &state)
    {
        settle();
        for (DecorativeScroll *scroll : window.findChildren<DecorativeScroll *>())
            scroll->animation()->setCurrentTime(scroll->animation()->totalDuration());
        saveScreen(window, screenFile(QStringLiteral("game-vantrel-quiz"), state, window));
    }
};

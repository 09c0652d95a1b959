/*
 * Tests how a listener reacts to challenges coming over the live connection. It decides by route
 * whether to show nothing, a toast or a dialog, answers by posting to the challenge's respond
 * route, and plays a rate-limited notify sound. It also handles status updates for the learner's
 * own pending challenge and match_ready messages that open the lobby. The fixture puts the
 * listener in a real window over a router of plain labels, or of the real solo game and waiting
 * room when realPages is set. SetUp does not return until the listener has started the service and
 * asked for the waiting challenges. Tests push events through send(), or through
 * server.sendEvent() followed by their own wait.
 */
#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/audio_settings_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/services/audio_settings_notifier.h"
#include "app/core/theme/app_motion.h"
#include "app/features/games/raduza_dired/presentation/screens/number_ninja_solo_screen.h"
#include "app/features/global_players/presentation/providers/incoming_challenge_providers.h"
#include "app/features/global_players/presentation/providers/pending_challenge_provider.h"
#include "app/features/global_players/presentation/screens/match_waiting_room_screen.h"
#include "app/features/global_players/presentation/widgets/challenge_status_modal.h"
#include "app/features/global_players/presentation/widgets/challenge_toast.h"
#include "app/features/global_players/presentation/widgets/global_challenge_listener.h"
#include "app/features/global_players/presentation/widgets/incoming_challenge_dialog.h"
#include "app/platform/preferences_store.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/recording_audio.h"
#include "tests/support/screen_harness.h"
#include "tests/support/accessible_tree_check.h"

#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// Every route the router knows. Each one is checked in the display-type test.
const QStringList kIncomingPages{
    QStringLiteral("/"), QStringLiteral("/global-players"), QStringLiteral("/game/zuno/play"), QStringLiteral("/game/raduza-dired/solo"),
    QStringLiteral("/game/raduza-dired/multiplayer"), QStringLiteral("/game/maths-challenge/race"), QStringLiteral("/game/waiting"),
    QStringLiteral("/game/match-found")};

// An empty name or game type leaves that key out, so tests can see the defaults, "Player" and
// "maths". An empty challenge id is still sent, as an empty string.
QJsonObject challengeFrom(const QString &challengeId, const QString &name = QStringLiteral("Ana"),
                          const QString &gameType = QStringLiteral("raduza_dired"))
{
    QJsonObject data{{QStringLiteral("challengeId"), challengeId}, {QStringLiteral("challengerId"), QStringLiteral("p-ana")}};
    if (!name.isEmpty())
        data.insert(QStringLiteral("challengerName"), name);
    if (!gameType.isEmpty())
        data.insert(QStringLiteral("gameType"), gameType);
    return data;
}

} // namespace

// The listener in a real window around a router of plain pages, with the real incoming-challenge service on
// the live connection to the fake server and the program's REST client against the fake HTTP server, on
// fake time. The learner "me" is signed in.
class IncomingChallengesTest : public WsServiceFixture {
protected:
    void SetUp() override
    {
        WsServiceFixture::SetUp();
        AppMotion::setAnimationsInstant(true);
        connectAndConfirm();
        // The HTTP server's timers run on the fake clock, so replies delayed with after() wait for
        // the fake clock to move.
        http.setTimers(time.get());
        // By default no challenges are waiting at the server.
        http.on(QStringLiteral("GET"), QStringLiteral("/challenges/incoming"), FakeReply::json(200, QJsonObject{}));
        std::vector<RouteDefinition> routes;
        for (const QString &path : kIncomingPages) {
            RouteDefinition r;
            r.path = path;
            // Each route builds its page through page(), so realPages takes effect when the route
            // is built.
            r.build = [this](ProviderContainer &, const RouteMatch &match) { return page(match.location); };
            routes.push_back(std::move(r));
        }
        // The router has its own container. The listener and the pages read the main container
        // built below.
        router = std::make_shared<AppRouter>(routerContainer, std::move(routes), nullptr);
        // The connect deadline of the REST client stays on real time: the fake clock jumps tens of seconds while a
        // request is still on its way, which would abort it as timed out and leave its connection idle at the fake
        // server, whose head deadline (on the fake clock) answers it 408; the next request sent on that connection
        // reads that stale 408 as its own answer and never reaches the server.
        api = std::make_shared<APIClient>(APIClient::Options{.baseUrl = http.baseUrl()});
        // Everything the listener and the real pages read is overridden here, on fake time.
        container = std::make_unique<ProviderContainer>(onFakeTime(time, {
            overrideWithValue(vantrelWsServiceProvider, service),
            overrideWithValue(apiClientProvider, api),
            overrideWithValue(audioServiceProvider, std::shared_ptr<AudioService>(audio)),
            overrideWithValue(audioSettingsNotifierProvider, audioSettings),
            overrideWithValue(sessionLifecycleServiceProvider, session),
            overrideWithValue(routerProvider, router),
            // What the real game pages read.
            overrideWithValue(databaseProvider, std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")))),
            overrideWithValue(sharedPreferencesProvider,
                              std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")))),
            overrideWithValue(playRecorderProvider, std::shared_ptr<PlayRecorder>(std::make_shared<CountingPlayRecorder>())),
            overrideWithValue(playerLevelProvider, AsyncValue<PlayerLevel>::data(PlayerLevel::novice)),
        }));
        // Starting at "/" puts a single page on the stack, which the route-count checks compare
        // against.
        router->go(QStringLiteral("/"));
        // The listener gets the main container and the router's navigator. The snack-bar messenger
        // is parented to it, and refusal texts appear there.
        listener = new GlobalChallengeListener(*container, router->navigator());
        window = std::make_unique<QWidget>();
        buildRootStack(*window, new SnackBarWidth(messenger = new SnackBarMessenger(listener)), {1280, 720});
        window->show();
        // The window is activated so keyboard focus and key clicks reach the buttons.
        activateForTest(window.get());
        // The listener starts the live service after the first frame, and the service asks for the challenges
        // waiting at the server: the clock moves only once that request has arrived whole.
        ASSERT_TRUE(waitUntil([&] {
            // Flushing inside the wait lets the start, which waits for the first frame, run.
            FakeTime::flush();
            return http.count(QStringLiteral("GET"), QStringLiteral("/challenges/incoming")) > 0;
        })) << "the waiting challenges were never asked for";
        // Runs any work that followed the request before the test begins.
        FakeTime::flush();
    }

    void TearDown() override
    {
        // The window goes before the container whose providers its widgets read.
        window.reset();
        container.reset();
        AppMotion::setAnimationsInstant(false);
    }

    // A plain page naming its location; with realPages, the solo game and the waiting room themselves.
    QWidget *page(const QString &location)
    {
        // The real solo game at easy difficulty, so the toast is pictured over a real page.
        if (realPages && location == QLatin1String("/game/raduza-dired/solo"))
            return new NumberNinjaSoloScreen(*container, GameDifficulty::easy);
        // A real waiting room for the learner's own challenge "c-own" to Bo, with its timers and
        // clock on fake time and a leave action that does nothing.
        if (realPages && location == QLatin1String("/game/waiting")) {
            MatchWaitingRoomScreen::Dependencies d;
            d.timers = std::shared_ptr<TimerFactory>(time, time.get());
            d.clock = std::shared_ptr<WallClock>(time, time.get());
            d.leave = [] {};
            return new MatchWaitingRoomScreen(std::move(d), GlobalPlayer::placeholder(QStringLiteral("p-bo"), QStringLiteral("Bo")),
                                              time->now(), QStringLiteral("c-own"));
        }
        // Any other location is a label showing its path, enough for the listener to decide what
        // to show.
        return new QLabel(location);
    }

    void resize(QSize size)
    {
        // DesktopScale is resized with the window so the content fills the new size before the
        // flush lays it out.
        window->resize(size);
        window->findChild<DesktopScale *>()->setGeometry(window->rect());
        FakeTime::flush();
    }

    void picture(const QString &state)
    {
        // Pictures at desktop and narrow sizes, then back to 1280×720 so later checks run at the
        // default size.
        for (const QSize &size : {QSize(1280, 720), QSize(500, 900)}) {
            resize(size);
            saveScreen(*window, screenFile(QStringLiteral("incoming-challenge"), state, *window));
        }
        resize({1280, 720});
    }

    // Sends the event over the live connection and waits until the service has handled it.
    void send(const QString &event, const QJsonObject &data)
    {
        // Baseline of the three log lines the listener and service write when they handle an
        // event.
        const int before = countLogs(QStringLiteral("GlobalChallengeListener:")) + countLogs(QStringLiteral("IncomingChallengeService:"))
            + countLogs(QStringLiteral("Handling incoming"));
        server.sendEvent(event, data);
        // Delivered on a later turn; every handled event either logs or changes the pending or shown state.
        waitUntil([&] {
            FakeTime::flush();
            return countLogs(QStringLiteral("GlobalChallengeListener:")) + countLogs(QStringLiteral("IncomingChallengeService:"))
                    + countLogs(QStringLiteral("Handling incoming"))
                > before;
        }, 2s);
        // One more flush lets work posted by the handling run.
        FakeTime::flush();
    }

    // The fake clock moved second by second, each ping's pong let in before the clock goes on: on real sockets the
    // answer takes real time, which one long jump of the clock would not give it before the pong's deadline.
    void advanceAnswered(std::chrono::seconds span)
    {
        // One step per second: a span of 20 s takes 20 steps.
        for (std::chrono::seconds moved{0}; moved < span; moved += std::chrono::seconds(1)) {
            time->advance(std::chrono::seconds(1));
            // Each ping's pong is in before the clock moves on, however busy the machine: a pong still on its way
            // when the clock passes its deadline would drop the connection the test is about.
            ASSERT_TRUE(waitUntil([&] {
                // Waits until the client has logged as many timestamp replies as the server has
                // received pings.
                FakeTime::flush();
                return countLogs(QStringLiteral("WebSocket: Received data: {\"timestamp\""))
                    >= static_cast<int>(server.receivedOfType(QStringLiteral("ping")).size());
            })) << "no pong for a ping";
        }
    }

    std::shared_ptr<IncomingChallengeNotifier> incoming() { return container->read(incomingChallengeNotifierProvider); }
    std::shared_ptr<PendingChallengeNotifier> pending() { return container->read(pendingChallengeNotifierProvider); }
    QString location() const { return router->currentLocation(); }
    // The notice on an open dialog route (a closed one may wait for its deletion).
    ChallengeStatusModal *statusModal() const
    {
        // The first dialog route holding a status modal, either as its view or inside it. Routes
        // of other kinds are skipped.
        for (Route *route : router->navigator()->routes()) {
            if (route->kind() != Route::Kind::dialog || !route->view())
                continue;
            if (auto *modal = qobject_cast<ChallengeStatusModal *>(route->view()))
                return modal;
            if (auto *modal = route->view()->findChild<ChallengeStatusModal *>())
                return modal;
        }
        return nullptr;
    }

    QStringList responds(const QString &challengeId) const
    {
        // Actions in the order they were posted for this one challenge id, for example {"accept"}
        // or {"decline"}.
        QStringList actions;
        for (const RecordedRequest &r : http.requests(QStringLiteral("POST"), QStringLiteral("/challenges/") + challengeId + QStringLiteral("/respond")))
            actions << r.json().toObject().value(QStringLiteral("action")).toString();
        return actions;
    }

    void setPending(const QString &challengeId)
    {
        // The learner's own pending challenge to Bo, sent now, under the given id.
        pending()->setChallenge(GlobalPlayer::placeholder(QStringLiteral("p-bo"), QStringLiteral("Bo")), QStringLiteral("raduza_dired"),
                                time->now(), challengeId);
    }

    QTemporaryDir dir;
    // Read by page() when a route is built, so it must be set before navigating.
    bool realPages = false;
    FakeHttpServer http;
    std::shared_ptr<APIClient> api;
    // Records each audio call as text, such as the preload and each effect played.
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<AudioSettingsNotifier> audioSettings = std::make_shared<AudioSettingsNotifier>(nullptr);
    // A ready session for "me". Tests set it to unauthenticated to check signed-out behaviour.
    std::shared_ptr<SessionLifecycleService> session =
        std::make_shared<SessionLifecycleService>(SessionState{SessionStatus::ready, QStringLiteral("me"), false, std::nullopt});
    // Only the router uses this container.
    ProviderContainer routerContainer;
    std::shared_ptr<AppRouter> router;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    // Owned through the window's widget tree, not by the fixture.
    GlobalChallengeListener *listener = nullptr;
    SnackBarMessenger *messenger = nullptr;
};

// The toast over a solo game and the dialog over the waiting room, as the learner sees them.
TEST_F(IncomingChallengesTest, PicturesOverRealGamePages)
{
    // Set before navigating, so the next routes build real pages.
    realPages = true;
    router->go(QStringLiteral("/game/raduza-dired/solo"));
    FakeTime::flush();
    ASSERT_TRUE(window->findChild<NumberNinjaSoloScreen *>());
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c1")));
    ASSERT_TRUE(listener->toast());
    picture(QStringLiteral("toast"));
    // The first challenge is cleared so the next one opens as a new challenge.
    incoming()->clearChallenge();
    FakeTime::flush();

    router->go(QStringLiteral("/game/waiting"));
    FakeTime::flush();
    ASSERT_TRUE(window->findChild<MatchWaitingRoomScreen *>());
    // Over the waiting room the same event opens a dialog.
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c2")));
    ASSERT_TRUE(listener->dialog());
    picture(QStringLiteral("dialog"));
}

TEST_F(IncomingChallengesTest, WhereTheLearnerIsDecidesBetweenNothingAToastAndADialog)
{
    // Multiplayer games show nothing. The zuno game and the solo game show a toast. The waiting
    // room, match-found, home and players pages show the dialog.
    const struct {
        const char *location;
        IncomingChallengeDisplayType shown;
    } cases[] = {
        {"/game/raduza-dired/multiplayer", IncomingChallengeDisplayType::none},
        {"/game/maths-challenge/race", IncomingChallengeDisplayType::none},
        {"/game/zuno/play", IncomingChallengeDisplayType::toast},
        {"/game/raduza-dired/solo", IncomingChallengeDisplayType::toast},
        {"/game/waiting", IncomingChallengeDisplayType::modal},
        {"/game/match-found", IncomingChallengeDisplayType::modal},
        {"/", IncomingChallengeDisplayType::modal},
        {"/global-players", IncomingChallengeDisplayType::modal},
    };
    // Each case gets its own id, c1 to c8, so answers cannot be mixed up between cases.
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        router->go(QString::fromLatin1(c.location));
        const QString id = QStringLiteral("c%1").arg(++number);
        send(QStringLiteral("incoming_challenge"), challengeFrom(id));
        EXPECT_EQ(incoming()->state().displayType, c.shown);
        EXPECT_EQ(listener->toast() != nullptr, c.shown == IncomingChallengeDisplayType::toast);
        EXPECT_EQ(listener->dialog() != nullptr, c.shown == IncomingChallengeDisplayType::modal);
        if (listener->dialog()) {
            EXPECT_EQ(listener->dialog()->messageText()->text(), QStringLiteral("Ana wants to play Raduza Dired!"));
        }
        if (listener->toast()) {
            // A toast announces the challenger through its live region exactly once.
            EXPECT_EQ(LiveRegion::announced(listener->toast()), QStringList{QStringLiteral("Challenge from Ana")});
        }
        // Ignored is ignored: nothing is answered either.
        time->advance(GlobalChallengeListener::toastLifetime - 1s);
        // One second short of the toast's lifetime, so its timeout has not declined anything yet.
        EXPECT_TRUE(responds(id).isEmpty());
        // Clearing the state removes the toast or dialog and pops the dialog route, leaving one
        // route.
        incoming()->clearChallenge();
        FakeTime::flush();
        EXPECT_EQ(listener->toast(), nullptr);
        EXPECT_EQ(listener->dialog(), nullptr);
        EXPECT_EQ(router->navigator()->routeCount(), 1);
    }
}

TEST_F(IncomingChallengesTest, TheDialogNamesTheGameAndAnswersOnce)
{
    // With no name the dialog says "Player". An algebra topic names an Algebra Speed Race even
    // with no game type, while arithmetic gives a plain Speed Race.
    const struct {
        const char *name;
        const char *gameType;
        const char *topic;
        const char *text;
    } labels[] = {
        {"", "", nullptr, "Player wants to play Speed Race!"},
        {"Ana", "speed_race", "algebra", "Ana wants to play an Algebra Speed Race!"},
        {"Ana", "", "algebra", "Ana wants to play an Algebra Speed Race!"},
        {"Ana", "speed_race", "arithmetic", "Ana wants to play Speed Race!"},
    };
    for (const auto &l : labels) {
        QJsonObject data = challengeFrom(QStringLiteral("c0"), QString::fromLatin1(l.name), QString::fromLatin1(l.gameType));
        if (l.topic)
            data.insert(QStringLiteral("topic"), QString::fromLatin1(l.topic));
        send(QStringLiteral("incoming_challenge"), data);
        ASSERT_TRUE(listener->dialog());
        EXPECT_EQ(listener->dialog()->messageText()->text(), QString::fromLatin1(l.text));
        // The stored game type falls back to "maths" when none was sent.
        EXPECT_EQ(incoming()->state().gameType, QString::fromLatin1(*l.gameType ? l.gameType : "maths"));
        incoming()->clearChallenge();
    }

    // The accept is still in flight when a second challenge comes: its Accept waits for the first to end.
    http.on(QStringLiteral("POST"), QStringLiteral("/challenges/c1/respond"),
            FakeReply::error(409, QStringLiteral("USER_IS_OFFLINE"), QStringLiteral("offline")).after(3s));
    // The reply to c1's answer is held back 3 s on the fake clock and then refuses with
    // USER_IS_OFFLINE.
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c1")));
    auto *dialog = listener->dialog();
    ASSERT_TRUE(dialog);
    // One dialog is read, named once: no second dialog in it, and its title is not read again.
    ASSERT_TRUE(dialog->parentWidget());
    EXPECT_EQ(dialog->parentWidget()->accessibleName(), QStringLiteral("Incoming Challenge"));
    {
        // The accessibility tree under the dialog's container must show no faults.
        const QStringList faults = accessibleTreeFaults(dialog->parentWidget());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(dialog->acceptButton()->accessibleName(), QStringLiteral("Accept"));
    EXPECT_EQ(dialog->declineButton()->accessibleName(), QStringLiteral("Decline"));
    // Accepting by keyboard: Space on the focused button.
    dialog->acceptButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog->acceptButton(), Qt::Key_Space);
    // Accepting closes the dialog, resets the state and stops the sound before the answer's reply
    // arrives.
    EXPECT_EQ(listener->dialog(), nullptr) << "closed at once";
    EXPECT_EQ(incoming()->state(), IncomingChallengeState{});
    EXPECT_TRUE(audio->calls.contains(QStringLiteral("stop")));
    // The accept is posted once, and its reply is still held.
    ASSERT_TRUE(waitUntil([&] { return responds(QStringLiteral("c1")).size() == 1; }));

    // A second challenge arrives while c1's accept is in flight.
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c2")));
    ASSERT_TRUE(listener->dialog());
    // Both the button and a direct accept() are ignored while the listener is busy.
    listener->dialog()->acceptButton()->activate();
    listener->accept();
    EXPECT_TRUE(listener->dialog()) << "a tap while busy is ignored";
    // Moving the clock 3 s releases c1's held reply.
    time->advance(3s);
    ASSERT_TRUE(waitUntil([&] { return !listener->isBusy(); }));
    ASSERT_TRUE(waitUntil([&] { return messenger->current() != nullptr; }));
    // The refusal shows the offline text.
    EXPECT_EQ(messenger->current()->message(), QStringLiteral("Ana is offline right now."));
    EXPECT_EQ(responds(QStringLiteral("c1")), QStringList{QStringLiteral("accept")});
    // c2 was never answered while the listener was busy.
    EXPECT_TRUE(responds(QStringLiteral("c2")).isEmpty());

    // Once the listener is no longer busy, Decline sends one answer for c2 and closes the dialog.
    listener->dialog()->declineButton()->activate();
    ASSERT_TRUE(waitUntil([&] { return responds(QStringLiteral("c2")).size() == 1; }));
    EXPECT_EQ(responds(QStringLiteral("c2")), QStringList{QStringLiteral("decline")});
    EXPECT_EQ(listener->dialog(), nullptr);
}

TEST_F(IncomingChallengesTest, AToastLeftAloneDeclinesOnceAndItsCloseButtonDeclines)
{
    // The zuno game page shows challenges as toasts.
    router->go(QStringLiteral("/game/zuno/play"));
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c1")));
    ASSERT_TRUE(listener->toast());
    // A newer challenge replaces the toast with a fresh 30 s; the older one is not answered.
    advanceAnswered(20s);
    // Twenty seconds into c1's toast, Bo's challenge c2 replaces it and starts its own 30 s.
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c2"), QStringLiteral("Bo")));
    FakeTime::flush();
    ASSERT_TRUE(listener->toast());
    EXPECT_EQ(listener->toast()->nameText()->text(), QStringLiteral("Bo"));
    // 29 s after c2 arrived the toast is still there. One more second reaches 30 s and it goes.
    advanceAnswered(29s);
    EXPECT_TRUE(listener->toast());
    advanceAnswered(1s);
    EXPECT_EQ(listener->toast(), nullptr);
    // The expired toast declines c2.
    ASSERT_TRUE(waitUntil([&] { return responds(QStringLiteral("c2")).size() == 1; }));
    // A further minute adds no second decline for c2.
    advanceAnswered(60s);
    FakeTime::flush();
    EXPECT_EQ(responds(QStringLiteral("c2")), QStringList{QStringLiteral("decline")});
    // The replaced challenge c1 is never answered.
    EXPECT_TRUE(responds(QStringLiteral("c1")).isEmpty());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("GlobalChallengeListener: Toast auto-dismissed, declining challenge c2")));

    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c3")));
    // The close button is named "Close" and works from the keyboard.
    ASSERT_TRUE(listener->toast());
    EXPECT_EQ(listener->toast()->closeButton()->accessibleName(), QStringLiteral("Close"));
    listener->toast()->closeButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(listener->toast()->closeButton(), Qt::Key_Return);
    EXPECT_EQ(listener->toast(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return responds(QStringLiteral("c3")).size() == 1; }));
    EXPECT_EQ(responds(QStringLiteral("c3")), QStringList{QStringLiteral("decline")});
    // A minute later there is still only one decline for c3, so closing left no timer to decline
    // again.
    time->advance(60s);
    EXPECT_EQ(responds(QStringLiteral("c3")).size(), 1);

    // A peer's empty id names no challenge: closing or letting it expire sends nothing.
    send(QStringLiteral("incoming_challenge"), challengeFrom(QString()));
    // A challenge with an empty id still shows a toast. Closing it only logs.
    ASSERT_TRUE(listener->toast());
    listener->toast()->closeButton()->activate();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("GlobalChallengeListener: Toast close tapped but challengeId is null")));
    // A second empty-id toast is left to expire after its full lifetime.
    send(QStringLiteral("incoming_challenge"), challengeFrom(QString()));
    time->advance(GlobalChallengeListener::toastLifetime);
    EXPECT_EQ(listener->toast(), nullptr);
    FakeTime::flush();
    // Neither empty id left the listener busy.
    EXPECT_FALSE(listener->isBusy());
    const QList<RecordedRequest> sent = http.requests();
    // No request path contains "//", so no path was built from the empty id.
    EXPECT_EQ(std::count_if(sent.cbegin(), sent.cend(), [](const RecordedRequest &r) { return r.rawPath.contains(QStringLiteral("//")); }), 0);
    // Destroying the window must take the toast timer with it.
    window.reset();
    EXPECT_FALSE(time->hasActiveTimer(GlobalChallengeListener::toastLifetime));
}

TEST_F(IncomingChallengesTest, TheSoundIsPreloadedAndPlaysAtMostEveryTwoSecondsWithEffectsOn)
{
    // The sound is preloaded before any challenge arrives.
    EXPECT_EQ(audio->calls.first(), QStringLiteral("preload notify.mp3"));
    // Each effect is recorded as its file and a trailing 1.
    const QString sound = QStringLiteral("effect notify.mp3 1");
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c1")));
    EXPECT_EQ(audio->effects(), QStringList{sound});
    // A second one while the first is on display replaces it without a sound.
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c2")));
    // The newer challenge replaces the one on display.
    EXPECT_EQ(incoming()->state().challengeId, QStringLiteral("c2"));
    EXPECT_EQ(audio->effects().size(), 1);
    incoming()->clearChallenge();
    // One second after the sound, c3 arrives silently.
    time->advance(1s);
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c3")));
    EXPECT_EQ(audio->effects().size(), 1) << "one second after the last sound";
    incoming()->clearChallenge();
    // Two seconds after the last sound, so c4 plays.
    time->advance(1s);
    // The wall clock going back changes nothing: the spacing is on the monotonic clock.
    time->setWallClock(time->now().addSecs(-3600));
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c4")));
    EXPECT_EQ(audio->effects().size(), 2) << "two seconds after the last sound";
    incoming()->clearChallenge();

    // With effects off, a challenge ten seconds later shows its dialog but plays nothing.
    audioSettings->toggleSfx(false);
    time->advance(10s);
    send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c5")));
    EXPECT_TRUE(listener->dialog());
    EXPECT_EQ(audio->effects().size(), 2);
}

TEST_F(IncomingChallengesTest, StatusUpdatesCloseTheShownChallengeOrTellTheSender)
{
    // Notices are shown only for the learner's own pending challenge. Declined and cancelled share
    // a notice, and accepted has none.
    const QStringList statuses{QStringLiteral("accepted"), QStringLiteral("declined"), QStringLiteral("timeout"),
                               QStringLiteral("cancelled"), QStringLiteral("aborted")};
    const QHash<QString, QPair<QString, QString>> notices{
        {QStringLiteral("declined"), {QStringLiteral("Challenge Declined"), QStringLiteral("Bo is unavailable.")}},
        {QStringLiteral("timeout"), {QStringLiteral("Challenge Expired"), QStringLiteral("The challenge to Bo timed out.")}},
        {QStringLiteral("cancelled"), {QStringLiteral("Challenge Declined"), QStringLiteral("Bo is unavailable.")}},
        {QStringLiteral("aborted"), {QStringLiteral("Challenge Cancelled"), QStringLiteral("Bo can't play right now. Try again soon.")}},
    };
    // What the learner holds when the status arrives: a shown incoming challenge, an own pending
    // one, or neither.
    enum class Held { onDisplay, pending, none };
    for (const QString &status : statuses) {
        // Each status is sent in each of the three situations.
        for (Held held : {Held::onDisplay, Held::pending, Held::none}) {
            SCOPED_TRACE((status + QStringLiteral(" held=%1").arg(static_cast<int>(held))).toStdString());
            // The waiting room is pushed over the players page, so leaving it returns to
            // /global-players.
            router->go(QStringLiteral("/global-players"));
            router->push(QStringLiteral("/game/waiting"));
            if (held == Held::onDisplay)
                send(QStringLiteral("incoming_challenge"), challengeFrom(QStringLiteral("c9")));
            if (held == Held::pending)
                setPending(QStringLiteral("c7"));
            // The status names the shown challenge c9 when one is on display, otherwise the
            // pending c7.
            const QJsonObject data{{QStringLiteral("status"), status}, {QStringLiteral("opponentName"), QStringLiteral("Bo")},
                                   {QStringLiteral("challengeId"), held == Held::onDisplay ? QStringLiteral("c9") : QStringLiteral("c7")}};
            server.sendEvent(QStringLiteral("challenge_status_update"), data);
            // Waits until the pending challenge is gone and the shown one is closed. For a refused
            // pending challenge, it also waits for the notice. The result is not checked, and the
            // checks below decide.
            waitUntil([&] {
                FakeTime::flush();
                return !pending()->state().isPending() && (status == QStringLiteral("accepted") || !incoming()->state().isOnDisplay())
                    && (held != Held::pending || status == QStringLiteral("accepted") || statusModal());
            }, 2s);
            FakeTime::flush();
            // The pending challenge is cleared in all three situations.
            EXPECT_FALSE(pending()->state().isPending());
            // An accept concerns this learner's own challenge only: a challenge shown from someone else stays.
            const bool stillShown = held == Held::onDisplay && status == QStringLiteral("accepted");
            EXPECT_EQ(incoming()->state().isOnDisplay(), stillShown);
            EXPECT_EQ(listener->dialog() != nullptr, stillShown);
            // Cleared so the next pass starts with nothing on display.
            incoming()->clearChallenge();
            // A notice appears only for an own pending challenge that was not accepted.
            const bool notice = held == Held::pending && status != QStringLiteral("accepted");
            ASSERT_EQ(statusModal() != nullptr, notice);
            if (notice) {
                // The notice's title and text come from the status, with Bo taken from
                // opponentName.
                EXPECT_EQ(statusModal()->titleText()->text(), notices.value(status).first);
                EXPECT_EQ(statusModal()->messageText()->text(), notices.value(status).second);
                ASSERT_TRUE(statusModal()->parentWidget());
                EXPECT_EQ(statusModal()->parentWidget()->accessibleName(), notices.value(status).first);
                // Its picture is decoration and its title the dialog's name: the window reads each once.
                const QStringList faults = accessibleTreeFaults(window.get());
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
                if (status == QStringLiteral("timeout"))
                    picture(QStringLiteral("status-expired"));
                // "Got it" by keyboard closes the notice.
                statusModal()->gotItButton()->setFocus(Qt::TabFocusReason);
                QTest::keyClick(statusModal()->gotItButton(), Qt::Key_Space);
                FakeTime::flush();
                EXPECT_EQ(statusModal(), nullptr);
                // The waiting room of a settled challenge is left for the page below it.
                EXPECT_EQ(location(), QStringLiteral("/global-players"));
            } else {
                // With no notice, the waiting room stays on top.
                EXPECT_EQ(location(), QStringLiteral("/game/waiting"));
            }
        }
    }

    // Elsewhere "Got it" only closes the notice.
    router->go(QStringLiteral("/"));
    // Home page, no opponentName: the notice says "Opponent", and "Got it" leaves the single home
    // route.
    setPending(QStringLiteral("c8"));
    server.sendEvent(QStringLiteral("challenge_status_update"),
                     QJsonObject{{QStringLiteral("status"), QStringLiteral("declined")}, {QStringLiteral("challengeId"), QStringLiteral("c8")}});
    ASSERT_TRUE(waitUntil([&] { return statusModal() != nullptr; }));
    EXPECT_EQ(statusModal()->messageText()->text(), QStringLiteral("Opponent is unavailable."));
    statusModal()->gotItButton()->activate();
    FakeTime::flush();
    EXPECT_EQ(location(), QStringLiteral("/"));
    EXPECT_EQ(router->navigator()->routeCount(), 1);
}

TEST_F(IncomingChallengesTest, MatchReadyAcknowledgesAndOpensTheLobbyAgainstTheOtherLearner)
{
    const QJsonObject me{{QStringLiteral("id"), QStringLiteral("me")}, {QStringLiteral("name"), QStringLiteral("Me")},
                         {QStringLiteral("avatar"), QStringLiteral("avatar_03")}};
    const QJsonObject ana{{QStringLiteral("id"), QStringLiteral("p-ana")}, {QStringLiteral("name"), QStringLiteral("Ana")},
                          {QStringLiteral("avatar"), QStringLiteral("avatar_05")}};
    // The placeholder used when no other player can be taken from the players list.
    const GlobalPlayer opponentOpponent = GlobalPlayer::placeholder(QStringLiteral("unknown"), QStringLiteral("Opponent"));
    // The opponent is the entry that is not "me", or the only entry when it is "me". With no
    // entry, or no objects, it is the "unknown" placeholder. A seed is kept when it is an integer,
    // as a number or a numeric string: 12.5 and "abc" give none, and the string one above 2^53 is
    // kept exact.
    const struct {
        const char *name;
        QJsonValue players;
        QJsonValue seed;
        GlobalPlayer opponent;
        std::optional<qint64> expectedSeed;
    } cases[] = {
        {"own and other", QJsonArray{me, ana}, QStringLiteral("123"), GlobalPlayer::placeholder("p-ana", "Ana", "avatar_05"), 123},
        {"only own", QJsonArray{me}, 12.5, GlobalPlayer::placeholder("me", "Me", "avatar_03"), std::nullopt},
        {"none", QJsonArray{}, QStringLiteral("abc"), opponentOpponent, std::nullopt},
        {"missing", QJsonValue(), double(qint64(1) << 40), opponentOpponent, qint64(1) << 40},
        {"no object to take", QJsonArray{3, QStringLiteral("x")}, QStringLiteral("9007199254740993"), opponentOpponent,
         qint64(9007199254740993)},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        router->go(QStringLiteral("/global-players"));
        // An own pending challenge that the match replaces.
        setPending(QStringLiteral("c1"));
        const QString matchId = QStringLiteral("m%1").arg(++number);
        QJsonObject data{{QStringLiteral("matchId"), matchId}, {QStringLiteral("gameType"), QStringLiteral("raduza_dired")},
                         {QStringLiteral("seed"), c.seed}};
        if (!c.players.isUndefined())
            data.insert(QStringLiteral("players"), c.players);
        // No players key is inserted for the "missing" case.
        server.sendEvent(QStringLiteral("match_ready"), data);
        ASSERT_TRUE(waitUntil([&] {
            FakeTime::flush();
            return location() == QStringLiteral("/game/match-found");
        }));
        EXPECT_FALSE(pending()->state().isPending());
        // Opening the lobby replaces the whole stack, including the players page.
        EXPECT_EQ(router->navigator()->routeCount(), 1) << "the whole stack is replaced";
        const QVariantMap extra = router->matchOf(router->navigator()->topRoute())->extra;
        EXPECT_EQ(extra.value(QStringLiteral("opponent")).value<GlobalPlayer>(), c.opponent);
        EXPECT_EQ(extra.value(QStringLiteral("gameType")).toString(), QStringLiteral("raduza_dired"));
        EXPECT_EQ(extra.value(QStringLiteral("matchId")).toString(), matchId);
        EXPECT_EQ(extra.contains(QStringLiteral("seed")), c.expectedSeed.has_value());
        if (c.expectedSeed) {
            EXPECT_EQ(extra.value(QStringLiteral("seed")).toLongLong(), *c.expectedSeed);
        }
        // One acknowledgement per match, so the count of acks equals the cases run so far.
        ASSERT_TRUE(waitUntil([&] { return server.receivedEnvelopes(QStringLiteral("match_ready_ack")).size() == number; }));
        EXPECT_EQ(server.receivedEnvelopes(QStringLiteral("match_ready_ack")).last().value(QStringLiteral("data")).toObject(),
                  (QJsonObject{{QStringLiteral("matchId"), matchId}}));
    }

    // Without a match id or a game type: nothing to acknowledge, and the race is assumed.
    server.sendEvent(QStringLiteral("match_ready"), QJsonObject{});
    // With no match id or game type, the lobby still opens, without a match id and as a speed
    // race.
    ASSERT_TRUE(waitUntil([&] {
        FakeTime::flush();
        return !router->matchOf(router->navigator()->topRoute())->extra.contains(QStringLiteral("matchId"));
    }));
    EXPECT_EQ(router->matchOf(router->navigator()->topRoute())->extra.value(QStringLiteral("gameType")).toString(),
              QStringLiteral("speed_race"));
    // No acknowledgement is sent for it.
    EXPECT_EQ(server.receivedEnvelopes(QStringLiteral("match_ready_ack")).size(), number);
}

// The waiting challenges asked for by a session that ended before they came are shown to nobody.
TEST_F(IncomingChallengesTest, ChallengesThatComeAfterTheSignOutAreNotShown)
{
    const QJsonObject waiting{{QStringLiteral("challenges"), QJsonArray{challengeFrom(QStringLiteral("c1"))}}};
    // The waiting challenge's reply is held back one second on the fake clock.
    http.on(QStringLiteral("GET"), QStringLiteral("/challenges/incoming"), FakeReply::json(200, waiting).after(1s));
    // Counted before the new connection, so the fetch it causes can be told apart.
    const int asked = http.count(QStringLiteral("GET"), QStringLiteral("/challenges/incoming"));
    // A new connection makes the service ask for waiting challenges again.
    server.sendConnected();
    ASSERT_TRUE(waitUntil([&] {
        FakeTime::flush();
        return http.count(QStringLiteral("GET"), QStringLiteral("/challenges/incoming")) > asked;
    }));
    // Signing out while the reply is still held.
    session->setState(SessionState::unauthenticated());
    // Releases the reply after the sign-out.
    time->advance(1s);
    ASSERT_TRUE(waitUntil([&] {
        FakeTime::flush();
        // Either a drop log or a dialog ends the wait, and the checks below require that no dialog
        // appeared.
        return LogCapture::contains(QStringLiteral("waiting challenges dropped")) || listener->dialog() != nullptr;
    }));
    FakeTime::flush();
    EXPECT_EQ(listener->dialog(), nullptr);
    EXPECT_FALSE(incoming()->state().isOnDisplay());
}

TEST_F(IncomingChallengesTest, ChallengesWaitingAtTheServerAreShownOnEachConnectionOfAReadySession)
{
    // The non-object entry 7 is skipped, and challenge c1 is still shown.
    const QJsonObject waiting{{QStringLiteral("challenges"), QJsonArray{7, challengeFrom(QStringLiteral("c1"))}}};
    http.on(QStringLiteral("GET"), QStringLiteral("/challenges/incoming"), FakeReply::json(200, waiting));
    server.sendConnected();
    ASSERT_TRUE(waitUntil([&] {
        FakeTime::flush();
        return listener->dialog() != nullptr;
    }));
    EXPECT_EQ(incoming()->state().challengeId, QStringLiteral("c1"));
    incoming()->clearChallenge();

    // Signed out: the fetch asks nothing.
    session->setState(SessionState::unauthenticated());
    const int gets = http.count(QStringLiteral("GET"), QStringLiteral("/challenges/incoming"));
    // Counts connected events the fixture has seen, so the test knows the new connection was
    // handled.
    const auto connectedEvents = [&] {
        return std::count_if(events.cbegin(), events.cend(),
                             [](const QJsonObject &e) { return e.value(QStringLiteral("event")).toString() == QStringLiteral("connected"); });
    };
    const auto before = connectedEvents();
    server.sendConnected();
    ASSERT_TRUE(waitUntil([&] { return connectedEvents() > before; }));
    FakeTime::flush();
    // After sign-out, the new connection fetches nothing and shows nothing.
    EXPECT_EQ(http.count(QStringLiteral("GET"), QStringLiteral("/challenges/incoming")), gets);
    EXPECT_EQ(listener->dialog(), nullptr);
}

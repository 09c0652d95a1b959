/*
 * Tests the players screen and the challenge flow it starts. Each test builds the screen through
 * open(), which gives every opening a new database file, reachability set by hand and fixed users.
 * The fake HTTP server answers each REST call and records it, and the tests read those records to
 * check what was sent. settle() and waitUntil let fades, posted events and replies finish before a
 * test checks anything. SetUp registers the default replies before any opening, and a test that
 * needs another reply registers it before the open() that should see it.
 */
#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/session/session_lifecycle_service.h"
#include "app/core/theme/app_motion.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/global_players/presentation/providers/pending_challenge_provider.h"
#include "app/features/global_players/presentation/screens/global_players_screen.h"
#include "app/features/global_players/presentation/screens/match_waiting_room_screen.h"
#include "app/features/global_players/presentation/widgets/challenge_now_section.h"
#include "app/features/global_players/presentation/widgets/global_player_card.h"
#include "app/features/global_players/presentation/widgets/pending_challenge_view.h"
#include "app/platform/preferences_store.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/game/maths_topic_tabs.h"
#include "app/shared/widgets/game/online_status_indicator.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/states/app_empty_state.h"
#include "app/shared/widgets/typography/app_text.h"
#include "fake_backend/fake_http_server.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/screen_harness.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/support/tab_chain.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Window sizes for pictures and for layout checks. Only the 500-wide size is below the 600 width
// at which the picker becomes a sheet.
const QList<QSize> kPlayersWindowSizes{{1280, 720}, {720, 1280}, {500, 900}};

// One entry in the shape the /players/online reply carries. The tests find a card by the name
// given here.
QJsonObject playersScreenPlayer(const char *id, const char *name, int xp, const char *avatar)
{
    return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                       {QStringLiteral("name"), QString::fromLatin1(name)},
                       {QStringLiteral("xp"), xp},
                       {QStringLiteral("avatarKey"), QString::fromLatin1(avatar)}};
}

// The default list reply. Cards are looked up as "Practice Pal" (id "pal") and "Ana" (id "ana"),
// and requests are checked against these ids.
const QJsonArray kTwoPlayers{playersScreenPlayer("pal", "Practice Pal", 1200, "avatar_07"),
                             playersScreenPlayer("ana", "Ana", 840, "avatar_05")};

// How a test opens the screen.
struct PlayersScreenOptions {
    // The default is the landscape desktop size, the first of kPlayersWindowSizes.
    QSize size{1280, 720};
    // A pupil sees the header "Classmates" and the classmates empty text, not the global ones.
    bool pupil = false;
    // The level as given, or, when none, from the learner's stored age category (read as the app reads it).
    std::optional<PlayerLevel> level = PlayerLevel::novice;
    // Written to the database in the before-router callback, so the level provider can read it
    // when the screen is first built. It only matters when level is nullopt.
    std::optional<QString> storedAgeCategory;
    // Copied into the screen's reachability before the providers are built, so the first body
    // already reflects it.
    bool online = true;
};

} // namespace

// The players screen in a real window on the application's router, against the fake REST server and the live
// service connected to the fake socket server, on fake time, with reachability reported by hand and an offline
// sync manager whose own reachability checks count its sync requests.
class GlobalPlayersScreenTest : public WsServiceFixture, public ScreenRoot {
protected:
    void SetUp() override
    {
        // The service must be connected and confirmed before any screen opens, so the status
        // indicator starts online.
        WsServiceFixture::SetUp();
        // Instant animations let settle() end fades in a bounded number of rounds.
        AppMotion::setAnimationsInstant(true);
        connectAndConfirm();
        http.on(QStringLiteral("GET"), QStringLiteral("/players/online"),
                FakeReply::json(200, QJsonObject{{QStringLiteral("players"), kTwoPlayers}}));
        // Every challenge request is answered with id "c1", which is the only id the cancel route
        // below matches.
        http.on(QStringLiteral("POST"), QStringLiteral("/challenges/request"),
                FakeReply::json(200, QJsonObject{{QStringLiteral("challengeId"), QStringLiteral("c1")}}));
        http.on(QStringLiteral("POST"), QStringLiteral("/challenges/c1/cancel"), FakeReply::json(200, QJsonObject{}));
    }

    void TearDown() override
    {
        // The root and database close before animations are restored, so no widget runs with
        // normal timing against a closing database.
        close();
        AppMotion::setAnimationsInstant(false);
    }

    void open(const QString &location, PlayersScreenOptions options = PlayersScreenOptions())
    {
        // Each open replaces the last screen, so a test can reopen in a loop without leftovers
        // from the previous case.
        close();
        // A new file per opening: the first open uses db-1.sqlite, the next db-2.sqlite, so each
        // opening starts from an empty database. The preferences file is shared across openings
        // within a test.
        database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db-%1.sqlite").arg(++opened)));
        preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
        reach->online = options.online;
        // The aliasing shared_ptr constructors share ownership of the fake clock, so the client's
        // timers and wall clock are the test's fake time.
        auto api = std::make_shared<APIClient>(APIClient::Options{
            http.baseUrl(), AppBuildInfo{QStringLiteral("1.1.9"), QStringLiteral("windows")}, {}, nullptr,
            std::shared_ptr<TimerFactory>(time, time.get()), std::shared_ptr<WallClock>(time, time.get())});
        // The sync manager gets syncReach, which is always offline, so its reachability checks can
        // be counted without a real sync. Both user providers are fixed to "me".
        std::vector<ProviderOverride> overrides = onFakeTime(time, {
            overrideWithValue(databaseProvider, database),
            overrideWithValue(sharedPreferencesProvider, preferences),
            overrideWithValue(cloudSyncManagerProvider, syncManagerOn(database, syncReach, time)),
            overrideWithValue(networkInfoProvider, std::shared_ptr<INetworkInfo>(reach)),
            overrideWithValue(apiClientProvider, api),
            overrideWithValue(vantrelWsServiceProvider, service),
            overrideWithValue(currentUserProvider, std::optional<AuthUser>(AuthUser{.uid = QStringLiteral("me")})),
            overrideWithValue(localUserProvider, AsyncValue<std::optional<AuthUser>>::data(AuthUser{.uid = QStringLiteral("me")})),
        });
        // With no level given, no override is added, and the level comes from the stored age
        // category as the app reads it.
        if (options.level)
            overrides.push_back(overrideWithValue(playerLevelProvider, AsyncValue<PlayerLevel>::data(*options.level)));
        // Runs before the router builds the first page, so a stored category or a pending
        // challenge is there on the screen's first build. Every optional field of pendingBefore is
        // dereferenced, so a seeded state must have all of them set.
        const auto pending = [this, stored = options.storedAgeCategory](ProviderContainer &c) {
            if (stored)
                storeAgeCategory(*stored);
            if (pendingBefore)
                c.read(pendingChallengeNotifierProvider)->setChallenge(*pendingBefore->opponent, *pendingBefore->gameType,
                                                                       *pendingBefore->startTime, *pendingBefore->challengeId);
        };
        openRoot(std::move(overrides), {.size = options.size, .userId = QStringLiteral("me"), .pupil = options.pupil,
                                        .location = location, .beforeRouter = pending});
        settle();
    }

    void close()
    {
        // The root closes first, so no widget still reads the database while runTask waits for it
        // to close. On the first open, database is null and only the root is closed.
        closeRoot();
        if (database)
            runTask(database->close());
        database.reset();
    }

    // Ends a page fade and lets posted work and replies through.
    void settle() override
    {
        // Three rounds let work posted by one round run in the next. DeferredDelete is sent
        // explicitly so deleteLater'd widgets are gone before findChild looks again.
        for (int i = 0; i < 3; ++i) {
            endPageFade();
            FakeTime::flush();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Null once the route has left the players screen.
    GlobalPlayersScreen *screen() const { return window.findChild<GlobalPlayersScreen *>(); }

    bool showsPlayers()
    {
        // False if the players body does not appear before waitUntil gives up. Callers assert on
        // it.
        return waitUntil([&] { return screen() && screen()->body() == GlobalPlayersScreen::Body::players; });
    }

    // The visible control a person would find by its accessible name (a new body shows on the next event-loop turn).
    template <typename T = QWidget>
    T *named(const QString &name) const
    {
        // Hidden widgets are skipped. When several visible ones share the name, the last one found
        // wins. Null after a timeout, which click() and press() then fail on.
        T *found = nullptr;
        waitUntil([&] {
            for (T *w : window.findChildren<T *>())
                if (w->accessibleName() == name && w->isVisible())
                    found = w;
            return found != nullptr;
        });
        return found;
    }

    void click(const QWidget *w)
    {
        // ASSERT_TRUE returns from this void helper, so a missing control stops the click rather
        // than crashing.
        ASSERT_TRUE(w);
        ScreenRoot::click(w);
        settle();
    }

    void press(QWidget *w, Qt::Key key = Qt::Key_Space)
    {
        ASSERT_TRUE(w);
        // TabFocusReason gives the widget focus as a Tab press would, so the key below takes the
        // keyboard path.
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, key);
        settle();
    }

    ChallengeSelectorModal *selector() const { return window.findChild<ChallengeSelectorModal *>(); }

    void storeAgeCategory(const QString &category)
    {
        // Upserting the same "me" row means each call replaces the category. One test relies on
        // this to change the level while the picker is open.
        UsersCompanion user = UsersCompanion::insert(QStringLiteral("me"), QStringLiteral("me@example.com"), QStringLiteral("Me"));
        user.ageCategory = std::optional<QString>(category);
        runTask(database->userDao().upsertUser(user));
    }

    QJsonObject lastChallengeRequest() const
    {
        const auto sent = http.requests(QStringLiteral("POST"), QStringLiteral("/challenges/request"));
        // An empty object means no request has been sent yet, and the tests wait on that.
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }

    int playerFetches() const { return http.count(QStringLiteral("GET"), QStringLiteral("/players/online")); }

    // Empty when there is no messenger or no snack bar showing.
    QString snackBarText() const { return messenger && messenger->current() ? messenger->current()->message() : QString(); }

    // The file name takes the state and the window, so each size gets its own picture.
    void picture(const QString &state) { saveScreen(window, screenFile(QStringLiteral("global-players"), state, window)); }

    FakeHttpServer http;
    // Holds the database and preference files for the whole test.
    QTemporaryDir dir;
    int opened = 0;
    // Reachability seen by the screen. report() drives the offline and reconnect cases.
    std::shared_ptr<FakeNetworkInfo> reach = std::make_shared<FakeNetworkInfo>();
    // Always offline, so each sync request shows only as one more check in its counter.
    std::shared_ptr<FakeNetworkInfo> syncReach = [] {
        auto offline = std::make_shared<FakeNetworkInfo>();
        offline->online = false;
        return offline;
    }();
    // Seeded into the pending-challenge notifier at every later open until it is reset.
    std::optional<PendingChallengeState> pendingBefore;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<PreferencesStore> preferences;
};

TEST_F(GlobalPlayersScreenTest, FromTheDuelHubToTheWaitingRoomAndBackToCancelTheChallenge)
{
    // The duel hub route for the "raduza-dired" game. The players screen reached from it carries
    // that game.
    open(QStringLiteral("/game/raduza-dired"));
    // The tile lies below the fold of the hub: reached by keyboard as a person would Tab to it.
    press(named(QStringLiteral("Multiplayer Duel")));
    // Title and indicator are checked only once the list body is showing.
    ASSERT_TRUE(showsPlayers());
    EXPECT_EQ(screen()->header()->titleView()->text(), QStringLiteral("Global Players"));
    EXPECT_TRUE(screen()->statusIndicator()->isOnline());
    picture(QStringLiteral("list"));

    // A card is named by its player; the game came with the route, so the picker offers "Challenge Now" only.
    click(named(QStringLiteral("Practice Pal")));
    // A game came with the route, so the picker has a Challenge Now section with no topic tabs and
    // no game options.
    ASSERT_TRUE(selector());
    ASSERT_TRUE(selector()->challengeNow());
    EXPECT_FALSE(selector()->challengeNow()->topicTabs());
    EXPECT_TRUE(selector()->gameOptions().isEmpty());
    // The card is busy while its picker is open: a second tap opens no second picker.
    const QPointer<GlobalPlayerCard> card = named<GlobalPlayerCard>(QStringLiteral("Practice Pal"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isBusy());
    // A second activation while the card is busy must not open another picker, so the count stays
    // at one.
    card->activate();
    EXPECT_EQ(window.findChildren<ChallengeSelectorModal *>().size(), 1);
    picture(QStringLiteral("selector"));

    press(named(QStringLiteral("Challenge Now")));
    // Sending the challenge pushes the waiting room over the players screen.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<MatchWaitingRoomScreen *>(topScreen()) != nullptr; }));
    settle();
    // The route's "raduza-dired" is sent as the game type "raduza_dired", and no topic key is
    // present.
    EXPECT_EQ(lastChallengeRequest(), (QJsonObject{{QStringLiteral("targetId"), QStringLiteral("pal")},
                                                   {QStringLiteral("gameType"), QStringLiteral("raduza_dired")}}));
    const PendingChallengeState pending = container->read(pendingChallengeNotifierProvider)->state();
    ASSERT_TRUE(pending.isPending());
    EXPECT_EQ(pending.opponent->name, QStringLiteral("Practice Pal"));
    EXPECT_EQ(pending.challengeId, QStringLiteral("c1"));
    // No time has passed since the press, so the start time is the fake clock's now.
    EXPECT_EQ(pending.startTime, time->now());
    // The list under the waiting room gives way to the pending challenge, so the card may be gone; if not, it is free.
    EXPECT_TRUE(!card || !card->isBusy());
    auto *room = qobject_cast<MatchWaitingRoomScreen *>(topScreen());
    // A new challenge counts down from 05:00, the same 300 s after which the expiry test clears a
    // pending challenge.
    EXPECT_EQ(room->countdown()->text(), QStringLiteral("05:00"));

    // Back from the waiting room: the challenge is still pending and the list gives way to it.
    press(room->backButton());
    ASSERT_EQ(topScreen(), screen());
    PendingChallengeView *view = screen()->pendingView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->headline()->text(), QStringLiteral("Challenge sent to Practice Pal!"));
    picture(QStringLiteral("pending"));

    // "Back to Waiting Room" goes back with the same challenge and its time left.
    time->advance(std::chrono::seconds(30));
    click(named(QStringLiteral("Back to Waiting Room")));
    room = qobject_cast<MatchWaitingRoomScreen *>(topScreen());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->countdown()->text(), QStringLiteral("04:30"));
    // Return works on the back button as Space did above.
    press(room->backButton(), Qt::Key_Return);

    press(named(QStringLiteral("Cancel Challenge")), Qt::Key_Return);
    // Cancelling clears the pending state, brings back the list and disarms the expiry timer.
    EXPECT_FALSE(container->read(pendingChallengeNotifierProvider)->state().isPending());
    EXPECT_EQ(screen()->body(), GlobalPlayersScreen::Body::players);
    EXPECT_FALSE(screen()->isExpiryArmed());
    // Exactly one cancel request goes to the id the request route returned.
    ASSERT_TRUE(waitUntil([&] { return http.count(QStringLiteral("POST"), QStringLiteral("/challenges/c1/cancel")) == 1; }));
    // The list is back, and the player's card takes a tap again.
    GlobalPlayerCard *again = named<GlobalPlayerCard>(QStringLiteral("Practice Pal"));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isBusy());
}

TEST_F(GlobalPlayersScreenTest, TheChallengerPicksTheTopicOfASpeedRaceAndTheGameWhenNoneWasGiven)
{
    // In these rows, only the challenger race gets topic tabs, and only it sends a topic. With no
    // game in the route, the picker offers the games by name instead of Challenge Now.
    const struct {
        const char *name;
        const char *location;
        PlayerLevel level;
        bool tabs;            // topic tabs offered
        const char *option;   // the picker's control pressed after choosing
        const char *gameType; // sent
        const char *topic;    // sent "topic", or none
    } cases[] = {
        {"novice-race", "/global-players?gameType=speed_race", PlayerLevel::novice, false, "Challenge Now", "speed_race", nullptr},
        {"apprentice-race", "/global-players?gameType=speed_race", PlayerLevel::apprentice, false, "Challenge Now", "speed_race", nullptr},
        {"challenger-race", "/global-players?gameType=speed_race", PlayerLevel::challenger, true, "Challenge Now", "speed_race", "algebra"},
        {"master-duel", "/global-players?gameType=raduza_dired", PlayerLevel::master, false, "Challenge Now", "raduza_dired", nullptr},
        {"no-game-race", "/global-players", PlayerLevel::master, false, "Speed Race", "speed_race", nullptr},
        {"no-game-duel", "/global-players", PlayerLevel::master, false, "Raduza Dired", "raduza_dired", nullptr},
    };
    // Every case opens afresh, with a new database and the level given by the row.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayersScreenOptions options;
        options.level = c.level;
        open(QString::fromLatin1(c.location), options);
        ASSERT_TRUE(showsPlayers());
        press(named(QStringLiteral("Ana")), Qt::Key_Return);
        ASSERT_TRUE(selector());
        ChallengeNowSection *now = selector()->challengeNow();
        // now is null when no game came with the route. The && turns both the null section and the
        // missing tabs into false.
        EXPECT_EQ(now && now->topicTabs(), c.tabs);
        if (c.tabs) {
            if (QString::fromLatin1(c.name) == QStringLiteral("challenger-race"))
                picture(QStringLiteral("selector-topics"));
            // Choosing Algebra here is what makes the row send "algebra".
            click(now->topicTabs()->tab(QuestionTopic::algebra));
        }
        // Without a Challenge Now section, the picker lists both games, and the row's option
        // presses one of them by name.
        if (!now) {
            EXPECT_EQ(selector()->gameOptions().size(), 2);
        }
        press(named(QString::fromLatin1(c.option)));
        ASSERT_TRUE(waitUntil([&] { return !lastChallengeRequest().isEmpty(); }));
        const QJsonObject sent = lastChallengeRequest();
        EXPECT_EQ(sent.value(QStringLiteral("targetId")).toString(), QStringLiteral("ana"));
        EXPECT_EQ(sent.value(QStringLiteral("gameType")).toString(), QString::fromLatin1(c.gameType));
        EXPECT_EQ(sent.value(QStringLiteral("topic")).toString(), c.topic ? QString::fromLatin1(c.topic) : QString());
        // When no topic applies, the key is left out entirely, not sent as an empty string.
        EXPECT_EQ(sent.contains(QStringLiteral("topic")), c.topic != nullptr);
        // The picker closes once the request goes.
        EXPECT_FALSE(selector());
        // Cleared so the next case waits for its own request, not this one.
        http.clearRequests();
        // A pending challenge would replace the list, so it is cleared before the next case opens.
        container->read(pendingChallengeNotifierProvider)->clearChallenge();
    }
}

// The level is read from the store; the picker opened at once offers the topics, and follows the level when it
// changes while open.
TEST_F(GlobalPlayersScreenTest, TheRacePickerFollowsTheStoredLevel)
{
    PlayersScreenOptions options;
    // No level override: the level comes from the stored "Challenger" category.
    options.level = std::nullopt;
    options.storedAgeCategory = QStringLiteral("Challenger");
    open(QStringLiteral("/global-players?gameType=speed_race"), options);
    ASSERT_TRUE(showsPlayers());
    press(named(QStringLiteral("Ana")), Qt::Key_Return);
    ASSERT_TRUE(selector());
    ChallengeNowSection *now = selector()->challengeNow();
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->topicTabs()) << "a challenger meets the topics on the first opening";
    // Tab reaches the topics before the button they set, as they read.
    const auto stopNames = [&] {
        QStringList names;
        for (QWidget *stop : tabStops(now->window(), now))
            names << accessibleNameOf(stop);
        return names;
    };
    const QStringList topicsThenButton{QStringLiteral("Arithmetic"), QStringLiteral("Algebra"), QStringLiteral("Challenge Now")};
    EXPECT_EQ(stopNames(), topicsThenButton);

    // Storing "Novice" while the picker is open takes the tabs away, and "Master" brings them
    // back, without reopening.
    storeAgeCategory(QStringLiteral("Novice"));
    ASSERT_TRUE(waitUntil([&] { return !now->topicTabs(); }));
    storeAgeCategory(QStringLiteral("Master"));
    ASSERT_TRUE(waitUntil([&] { return now->topicTabs() != nullptr; }));
    // Lets the returned tabs lay out before their visibility and tab order are checked.
    settle();
    EXPECT_TRUE(now->topicTabs()->isVisible());
    EXPECT_EQ(stopNames(), topicsThenButton) << "the tabs come back before the button";
    click(now->topicTabs()->tab(QuestionTopic::algebra));
    press(named(QStringLiteral("Challenge Now")));
    ASSERT_TRUE(waitUntil([&] { return !lastChallengeRequest().isEmpty(); }));
    EXPECT_EQ(lastChallengeRequest().value(QStringLiteral("topic")).toString(), QStringLiteral("algebra"));
}

TEST_F(GlobalPlayersScreenTest, ARefusedChallengeShowsWhyAndRefetchesOnlyWhenTheListIsStale)
{
    // The two offline codes show the same text. Only USER_IS_OFFLINE and USER_IS_IN_MATCH also
    // fetch the list again. A 500 gives a generic text and no refetch.
    const struct {
        const char *name;
        FakeReply reply;
        const char *text;
        int refetches;
    } cases[] = {
        {"player-offline", FakeReply::error(409, QStringLiteral("PLAYER_OFFLINE"), QStringLiteral("offline")), "Ana is offline right now.", 0},
        {"user-offline", FakeReply::error(409, QStringLiteral("USER_IS_OFFLINE"), QStringLiteral("offline")), "Ana is offline right now.", 1},
        {"in-match", FakeReply::error(409, QStringLiteral("USER_IS_IN_MATCH"), QStringLiteral("busy"),
                                      QJsonObject{{QStringLiteral("targetId"), QStringLiteral("ana")}}),
         "Ana is already in a match. Try again soon.", 1},
        {"unknown", FakeReply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("boom")), "Failed to send challenge. Please try again.", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Registered before open, so this case's request gets this reply. The last row's reply
        // stays registered for the offline check after the loop.
        http.on(QStringLiteral("POST"), QStringLiteral("/challenges/request"), c.reply);
        open(QStringLiteral("/global-players?gameType=raduza_dired"));
        ASSERT_TRUE(showsPlayers());
        // Baseline taken after the first list fetch, so only refetches caused by the refusal are
        // counted.
        const int fetches = playerFetches();
        click(named(QStringLiteral("Ana")));
        press(named(QStringLiteral("Challenge Now")));
        // The snack bar is the signal that the reply has been handled.
        ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
        EXPECT_EQ(snackBarText(), QString::fromLatin1(c.text));
        EXPECT_FALSE(container->read(pendingChallengeNotifierProvider)->state().isPending());
        EXPECT_EQ(topScreen(), screen());
        EXPECT_FALSE(screen()->isExpiryArmed());
        // Waiting for the expected count and then settling again catches a late extra fetch.
        ASSERT_TRUE(waitUntil([&] { return playerFetches() == fetches + c.refetches; }));
        settle();
        EXPECT_EQ(playerFetches(), fetches + c.refetches);
        if (QString::fromLatin1(c.name) == QStringLiteral("user-offline"))
            picture(QStringLiteral("refused"));
    }

    // Without the live connection nothing is sent.
    http.clearRequests();
    // A fresh screen with the list showing before the live connection is dropped.
    open(QStringLiteral("/global-players?gameType=raduza_dired"));
    ASSERT_TRUE(showsPlayers());
    service->disconnect();
    // The indicator going offline shows the screen has seen the disconnect before the challenge is
    // tried.
    ASSERT_TRUE(waitUntil([&] { return !screen()->statusIndicator()->isOnline(); }));
    click(named(QStringLiteral("Ana")));
    press(named(QStringLiteral("Challenge Now")));
    // Read without waiting: the offline message appears as part of the press itself.
    EXPECT_EQ(snackBarText(), QStringLiteral("Cannot send challenge while offline. Please wait to reconnect."));
    EXPECT_TRUE(http.requests(QStringLiteral("POST"), QStringLiteral("/challenges/request")).isEmpty());
}

TEST_F(GlobalPlayersScreenTest, OfflineFailedAndEmptyListsShowTheirViews)
{
    // A reply without a "players" key counts as an empty list, like an empty array. A 403
    // MULTIPLAYER_DISABLED shows the failed body with the school-paused text.
    const struct {
        const char *name;
        bool pupil;
        bool online;
        std::optional<FakeReply> reply;
        GlobalPlayersScreen::Body body;
        const char *text;
    } cases[] = {
        {"offline", false, false, std::nullopt, GlobalPlayersScreen::Body::offline,
         "No Internet Connection\nPlease check your network and try again."},
        {"failed", false, true, FakeReply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("boom")),
         GlobalPlayersScreen::Body::failed, "Error loading players\nTap anywhere to try again."},
        {"paused", true, true, FakeReply::error(403, QStringLiteral("MULTIPLAYER_DISABLED"), QStringLiteral("paused")),
         GlobalPlayersScreen::Body::failed, "Your school has paused games for now.\nTap anywhere to try again."},
        {"empty-pupil", true, true, FakeReply::json(200, QJsonObject{{QStringLiteral("players"), QJsonArray{}}}),
         GlobalPlayersScreen::Body::empty, "No classmates online\nAsk a friend in your class to open the app!"},
        {"empty", false, true, FakeReply::json(200, QJsonObject{}), GlobalPlayersScreen::Body::empty,
         "No Global Players Available\nCheck back later for new challengers!"},
    };
    // Each case is opened at every window size and pictured at each.
    for (const auto &c : cases) {
        for (const QSize &size : kPlayersWindowSizes) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.width()));
            // Cases without a reply keep whatever list reply is already registered.
            if (c.reply)
                http.on(QStringLiteral("GET"), QStringLiteral("/players/online"), *c.reply);
            PlayersScreenOptions options;
            options.size = size;
            options.pupil = c.pupil;
            options.online = c.online;
            open(QStringLiteral("/global-players"), options);
            ASSERT_TRUE(waitUntil([&] { return screen()->body() == c.body; }));
            EXPECT_EQ(screen()->header()->titleView()->text(), c.pupil ? QStringLiteral("Classmates") : QStringLiteral("Global Players"));
            // The empty state is either inside the body widget or is the body widget itself, so
            // both are tried.
            auto *state = screen()->bodyWidget()->findChild<AppEmptyState *>();
            if (!state)
                state = qobject_cast<AppEmptyState *>(screen()->bodyWidget());
            ASSERT_TRUE(state);
            EXPECT_EQ(state->messageView()->text(), QString::fromLatin1(c.text));
            EXPECT_EQ(screen()->statusIndicator()->isOnline(), c.online);
            picture(QString::fromLatin1(c.name));
        }
        // Only failed bodies are retried. The retry acts on the last size opened, 500×900.
        if (c.body != GlobalPlayersScreen::Body::failed)
            continue;
        // A tap anywhere on the failure loads the list again.
        http.on(QStringLiteral("GET"), QStringLiteral("/players/online"), FakeReply::json(200, QJsonObject{{QStringLiteral("players"), kTwoPlayers}}));
        const int fetches = playerFetches();
        // Return on the body stands in for the tap anywhere.
        press(screen()->bodyWidget(), Qt::Key_Return);
        ASSERT_TRUE(showsPlayers());
        // One tap causes exactly one new fetch.
        EXPECT_EQ(playerFetches(), fetches + 1);
    }
}

TEST_F(GlobalPlayersScreenTest, InternetComingBackRefetchesOnceAndAsksForOneSync)
{
    open(QStringLiteral("/global-players"));
    ASSERT_TRUE(showsPlayers());
    const int fetches = playerFetches();
    // Sync requests are counted through the always-offline reachability given to the sync manager.
    const int syncChecks = syncReach->checks;

    reach->report(true); // staying online changes nothing
    settle();
    EXPECT_EQ(playerFetches(), fetches);
    EXPECT_EQ(syncReach->checks, syncChecks);

    // Going offline switches the body at once, with no fetch.
    reach->report(false);
    ASSERT_TRUE(waitUntil([&] { return screen()->body() == GlobalPlayersScreen::Body::offline; }));
    EXPECT_FALSE(screen()->statusIndicator()->isOnline());
    // Going from offline to online causes one list fetch and one sync check, and no more after
    // settling.
    reach->report(true);
    ASSERT_TRUE(showsPlayers());
    settle();
    EXPECT_EQ(playerFetches(), fetches + 1);
    EXPECT_EQ(syncReach->checks, syncChecks + 1);
    EXPECT_TRUE(screen()->statusIndicator()->isOnline());
}

TEST_F(GlobalPlayersScreenTest, APendingChallengeExpiresThreeHundredSecondsAfterItWasSent)
{
    // Ana is built directly, since the seeded state takes a player, not JSON.
    const GlobalPlayer ana{QStringLiteral("ana"), QStringLiteral("Ana"), 840, QStringLiteral("avatar_05"), true};
    // 250 s leaves 50 s before the 300 s expiry. 301 s is already past it when the screen opens.
    for (const int age : {250, 301}) {
        SCOPED_TRACE(age);
        // Backdating the start time makes the challenge already this old at open.
        pendingBefore = PendingChallengeState{ana, QStringLiteral("speed_race"), time->now().addSecs(-age), QStringLiteral("c9")};
        open(QStringLiteral("/global-players"));
        if (age == 250) {
            ASSERT_EQ(screen()->body(), GlobalPlayersScreen::Body::pending);
            EXPECT_TRUE(screen()->isExpiryArmed());
            // 250 + 49 = 299 s, one second short, so the challenge is still pending.
            time->advance(std::chrono::seconds(49));
            settle();
            EXPECT_EQ(screen()->body(), GlobalPlayersScreen::Body::pending);
            // At 300 s the challenge expires and the list comes back.
            time->advance(std::chrono::seconds(1));
        }
        // For 301 s the screen clears the challenge at open, so the list shows with no wait.
        ASSERT_TRUE(showsPlayers());
        EXPECT_FALSE(container->read(pendingChallengeNotifierProvider)->state().isPending());
        // Cleared locally: the backend is not told.
        EXPECT_EQ(http.count(QStringLiteral("POST"), QStringLiteral("/challenges/c9/cancel")), 0);
    }
    // Leaving the screen leaves no timer of its own behind.
    pendingBefore = PendingChallengeState{ana, QStringLiteral("speed_race"), time->now(), QStringLiteral("c9")};
    open(QStringLiteral("/global-players"));
    // Active timers counted while the screen's own expiry timer is armed.
    const int withScreen = time->activeTimers();
    EXPECT_TRUE(screen()->isExpiryArmed());
    // Going to another route must remove the screen, and its timer with it.
    router->go(QStringLiteral("/settings"));
    settle();
    EXPECT_LT(time->activeTimers(), withScreen);
}

TEST_F(GlobalPlayersScreenTest, PicturesOfTheListSelectorAndPendingViewAtEachWidth)
{
    for (const QSize &size : kPlayersWindowSizes) {
        SCOPED_TRACE(size.width());
        PlayersScreenOptions options;
        options.size = size;
        // Master level with no game in the route: the picker shows the game options.
        options.level = PlayerLevel::master;
        open(QStringLiteral("/global-players"), options);
        ASSERT_TRUE(showsPlayers());
        picture(QStringLiteral("list"));
        click(named(QStringLiteral("Ana")));
        ASSERT_TRUE(selector());
        // The picker is a sheet only below 600 wide, so only at 500.
        EXPECT_EQ(selector()->isSheet(), size.width() < 600);
        picture(QStringLiteral("selector-games"));
        // Pressing close removes the picker without sending a challenge.
        press(selector()->closeButton());
        EXPECT_FALSE(selector());

        // A speed race route: at master level, the picker shows topic tabs, as in the stored-level
        // test.
        open(QStringLiteral("/global-players?gameType=speed_race"), options);
        ASSERT_TRUE(showsPlayers());
        click(named(QStringLiteral("Ana")));
        picture(QStringLiteral("selector-topics"));
        press(named(QStringLiteral("Challenge Now")));
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<MatchWaitingRoomScreen *>(topScreen()) != nullptr; }));
        settle();
        // Back from the waiting room shows the pending view pictured below.
        press(qobject_cast<MatchWaitingRoomScreen *>(topScreen())->backButton());
        ASSERT_TRUE(screen()->pendingView());
        picture(QStringLiteral("pending"));
        // Cleared so this width's pending challenge is gone before the next width opens.
        container->read(pendingChallengeNotifierProvider)->clearChallenge();
    }
}

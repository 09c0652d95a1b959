/*
 * Tests the route_args helpers that read each route's query and extra arguments, then the router
 * running over the real route table. Each location must end on the expected screen or on the
 * not-found screen, after any redirect. Matches carry their name, page kind and transition length.
 * The tests also cover how go, push and pop change the stack, how the not-found button and a game
 * header lead home, where redirect chains stop, when refresh signals re-run the redirect, how the
 * route observer reports covering and uncovering, and how the fade moves. RouterHarness opens a
 * fresh signed-in root for each test and closes it when the test ends.
 */
#include "app/core/db/app_database.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/shell/routing/app_routes.h"
#include "app/shell/routing/route_arguments.h"
#include "app/shared/routing/route_observer.h"
#include "app/shared/routing/route_page.h"
#include "app/shared/routing/router_header_navigation.h"
#include "app/shared/routing/router_provider.h"
#include "app/core/services/app_update_gate.h"
#include "app/core/providers/app_update_gate_provider.h"
#include "app/shell/screens/splash_animation_complete_provider.h"
#include "app/shared/screens/not_found_screen.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/core/providers/network_info_provider.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_remote_data_source.h"
#include "app/features/games/vantrel_quiz/providers/quiz_providers.h"
#include "app/features/games/vantrel_quiz/providers/quiz_v2_providers.h"
#include "app/core/network/web_socket_client_impl.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/platform/timer_factory.h"
#include "tests/shell/shell_fixture.h"
#include "app/core/managers/token_manager.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/idle_players_screen.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/route_walk.h"
#include "tests/support/screen_harness.h"

#include <QLabel>

#include <gtest/gtest.h>


namespace {

using namespace std::chrono_literals;

// --- Arguments, route by route ----------------------------------------------------------------------

RouteMatch at(const char *location, QVariantMap extra = {})
{
    // Builds the match straight from the location string plus the extra map, as the router would
    // for a go.
    return RouteMatch::fromLocation(QString::fromUtf8(location), std::move(extra));
}

TEST(RouteArguments, QueryArguments)
{
    // Only the literal text "true" counts; "1" and an absent key both give false.
    EXPECT_TRUE(route_args::registerAvatar(at("/register-avatar?isEditing=true")).isEditing);
    EXPECT_FALSE(route_args::registerAvatar(at("/register-avatar?isEditing=1")).isEditing);
    EXPECT_FALSE(route_args::registerAvatar(at("/register-avatar")).isEditing);
    EXPECT_EQ(route_args::globalPlayers(at("/global-players?gameType=speed_race")).gameType, QStringLiteral("speed_race"));
    EXPECT_EQ(route_args::globalPlayers(at("/global-players")).gameType, std::nullopt);
    // The query value is percent-decoded, so %20 becomes a space.
    EXPECT_EQ(route_args::globalPlayers(at("/global-players?gameType=a%20b")).gameType, QStringLiteral("a b"));

    // Only "easy" and "hard" in lower case are recognised; any other value, including "HARD", and
    // a missing one fall back to medium.
    const QList<std::pair<const char *, GameDifficulty>> difficulties{
        {"/game/raduza-dired/solo?difficulty=easy", GameDifficulty::easy},
        {"/game/raduza-dired/solo?difficulty=hard", GameDifficulty::hard},
        {"/game/raduza-dired/solo?difficulty=HARD", GameDifficulty::medium},
        {"/game/raduza-dired/solo?difficulty=extreme", GameDifficulty::medium},
        {"/game/raduza-dired/solo", GameDifficulty::medium},
    };
    for (const auto &[location, expected] : difficulties)
        EXPECT_EQ(route_args::ninjaSolo(at(location)).difficulty, expected) << location;

    // The level is read whatever other query items come with it. Non-integers, an empty value and
    // a missing key all fall back to 1.
    const QList<std::pair<const char *, int>> levels{
        {"/game/zuno/play", 1}, {"/game/zuno/play?level=7", 7}, {"/game/zuno/play?section=3&level=12", 12},
        {"/game/zuno/play?level=abc", 1}, {"/game/zuno/play?level=2.5", 1}, {"/game/zuno/play?level=", 1},
    };
    for (const auto &[location, expected] : levels)
        EXPECT_EQ(route_args::zunoPlay(at(location)).level, expected) << location;
}

TEST(RouteArguments, ExtraArgumentsOfTheWrongTypeCountAsAbsent)
{
    // With no extras the defaults are step 2 and arithmetic.
    EXPECT_EQ(route_args::mathsSolo(at("/game/maths-challenge/solo")), (MathsSoloArgs{2, QuestionTopic::arithmetic}));
    EXPECT_EQ(route_args::mathsSolo(at("/game/maths-challenge/solo",
                                        {{"difficultyStep", 4}, {"topic", QVariant::fromValue(QuestionTopic::algebra)}})),
              (MathsSoloArgs{4, QuestionTopic::algebra}));
    // The same values given as strings are the wrong type, so both count as absent and the
    // defaults stay.
    EXPECT_EQ(route_args::mathsSolo(at("/game/maths-challenge/solo", {{"difficultyStep", "4"}, {"topic", "algebra"}})),
              (MathsSoloArgs{2, QuestionTopic::arithmetic}));

    EXPECT_EQ(route_args::match(at("/game/maths-challenge/race")), std::nullopt);
    // The matchId must be a string: an integer 17 leaves the arguments absent.
    EXPECT_EQ(route_args::match(at("/game/maths-challenge/race", {{"matchId", 17}})), std::nullopt);
    // MatchArgs holds the seed, the matchId and the opponent name, in that order.
    EXPECT_EQ(route_args::match(at("/game/maths-challenge/race", {{"matchId", "m1"}, {"seed", 9}, {"opponentName", "Ana"}})),
              (MatchArgs{9, "m1", "Ana"}));
    // A seed beyond 32 bits is kept whole: both players must seed the same stream.
    EXPECT_EQ(route_args::match(at("/game/maths-challenge/race", {{"matchId", "m1"}, {"seed", qlonglong(1) << 40}})),
              (MatchArgs{qint64(1) << 40, "m1", std::nullopt}));
    // A fractional seed counts as absent, while the match itself is still built from the string
    // matchId.
    EXPECT_EQ(route_args::match(at("/game/raduza-dired/multiplayer", {{"matchId", "m1"}, {"seed", 2.5}})),
              (MatchArgs{std::nullopt, "m1", std::nullopt}));

    const GlobalPlayer ana{"p1", "Ana", 1000, "avatar_01", true};
    const QDateTime when(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
    // The opponent must be a GlobalPlayer value; a plain name is not accepted, so the room gets no
    // arguments.
    EXPECT_EQ(route_args::waitingRoom(at("/game/waiting", {{"opponent", "Ana"}})), std::nullopt);
    EXPECT_EQ(route_args::waitingRoom(at("/game/waiting", {{"opponent", QVariant::fromValue(ana)}, {"startTime", when},
                                                           {"challengeId", "c1"}})),
              (WaitingRoomArgs{ana, when, "c1"}));
    // Without an opponent there are no arguments. With only an opponent, gameType falls back to
    // "speed_race" and the seed and matchId stay empty.
    EXPECT_EQ(route_args::matchFound(at("/game/match-found", {{"matchId", "m1"}})), std::nullopt);
    EXPECT_EQ(route_args::matchFound(at("/game/match-found", {{"opponent", QVariant::fromValue(ana)}})),
              (MatchFoundArgs{ana, "speed_race", std::nullopt, std::nullopt}));
    EXPECT_EQ(route_args::matchFound(at("/game/match-found", {{"opponent", QVariant::fromValue(ana)}, {"gameType", "ninja"},
                                                              {"seed", qlonglong(5)}, {"matchId", "m2"}})),
              (MatchFoundArgs{ana, "ninja", 5, "m2"}));
}

// --- The router over the real table ---------------------------------------------------------------------

struct RouterHarness : ScreenRoot {
    // Declared before the context because members are built in declaration order, and the
    // context's overrides read this folder.
    QTemporaryDir gameDir;
    ShellContext context{QStringLiteral("http://127.0.0.1:1"), routeWalkOverrides(gameDir)};

    // Signed in and past the splash, so the global redirect lets every game route through.
    explicit RouterHarness(QSize size = QSize(1280, 720))
    {
        // Opens at the given size with snack bars turned off.
        openRoot(context.container, {.size = size, .location = {}, .snackBars = false});
    }
    // Closes the root so each test starts on a fresh one.
    ~RouterHarness() { closeRoot(); }
};

struct RouteCase {
    const char *location;
    QVariantMap extra;
    const char *finalLocation;
    // The 404 marker is compared by screen type, while every other value is compared with the
    // screen's objectName.
    const char *shown; // "404" or a screen's object name
};

TEST(RouteTable, EveryRouteBuildsItsScreenWithParsedArguments)
{
    RouterHarness h;
    const GlobalPlayer ana{"p1", "Ana", 1000, "avatar_01", true};
    // Invalid arguments redirect to the game's home: multiplayer without a string matchId goes to
    // /game/raduza-dired, and race without a matchId goes to /game/maths-challenge. The waiting
    // room and match-found screens instead stay at their own location and show 404. For a
    // signed-in learner with no update required, /update-required and /login both land on /.
    const QList<RouteCase> cases{
        {"/", {}, "/", "homeScreen"},
        {"/edit-profile", {}, "/edit-profile", "editProfileScreen"},
        {"/help-support", {}, "/help-support", "helpSupportScreen"},
        {"/global-players?gameType=speed_race", {}, "/global-players?gameType=speed_race", "globalPlayersScreen"},
        {"/settings", {}, "/settings", "settingsScreen"},
        {"/register-avatar?isEditing=true", {}, "/register-avatar?isEditing=true", "register-avatar-editing"},
        {"/game/raduza-dired", {}, "/game/raduza-dired", "NumberNinjaHomeScreen"},
        {"/game/raduza-dired/solo?difficulty=HARD", {}, "/game/raduza-dired/solo?difficulty=HARD", "NumberNinjaSoloScreen"},
        {"/game/raduza-dired/multiplayer", {}, "/game/raduza-dired", "NumberNinjaHomeScreen"},
        {"/game/raduza-dired/multiplayer", {{"matchId", 5}}, "/game/raduza-dired", "NumberNinjaHomeScreen"},
        {"/game/raduza-dired/multiplayer", {{"matchId", "m1"}, {"seed", 3}}, "/game/raduza-dired/multiplayer",
         "MultiplayerMatchScreen"},
        {"/game/zuno", {}, "/game/zuno", "ZunoHomeScreen"},
        {"/game/zuno/play", {}, "/game/zuno/play", "ZunoScreen"},
        {"/game/zuno/play?section=2&level=9", {}, "/game/zuno/play?section=2&level=9", "ZunoScreen"},
        {"/game/vantrel-quiz", {}, "/game/vantrel-quiz", "quizFlowScreen"},
        {"/game/vantrel-quiz/history", {}, "/game/vantrel-quiz/history", "quizHistoryScreen"},
        {"/game/quiz-v2", {}, "/game/quiz-v2", "quizV2CatalogScreen"},
        {"/game/quiz-v2/play", {}, "/game/quiz-v2/play", "quizV2PlayScreen"},
        {"/game/quiz-v2/results", {}, "/game/quiz-v2/results", "quizV2ResultsScreen"},
        {"/game/maths-challenge", {}, "/game/maths-challenge", "mathsHomeScreen"},
        {"/game/maths-challenge/solo", {{"topic", QVariant::fromValue(QuestionTopic::algebra)}}, "/game/maths-challenge/solo",
         "soloQuestionScreen"},
        {"/game/maths-challenge/race", {}, "/game/maths-challenge", "mathsHomeScreen"},
        {"/game/maths-challenge/race", {{"matchId", "r1"}, {"opponentName", "Ana"}}, "/game/maths-challenge/race",
         "SpeedRaceScreen"},
        {"/game/waiting", {{"opponent", QVariant::fromValue(ana)}}, "/game/waiting", "matchWaitingRoomScreen"},
        {"/game/waiting", {}, "/game/waiting", "404"},
        {"/game/match-found", {{"matchId", "m1"}}, "/game/match-found", "404"},
        {"/game/match-found", {{"opponent", "Ana"}}, "/game/match-found", "404"},
        {"/game/match-found", {{"opponent", QVariant::fromValue(ana)}, {"gameType", "chess"}}, "/game/match-found", "matchFoundScreen"},
        {"/no/such/page", {}, "/no/such/page", "404"},
        {"/game/zuno/", {}, "/game/zuno/", "404"},
        {"/update-required", {}, "/", "homeScreen"},
        {"/login", {}, "/", "homeScreen"},
    };
    for (const RouteCase &c : cases) {
        h.router->go(QString::fromUtf8(c.location), c.extra);
        EXPECT_EQ(h.router->currentLocation(), QString::fromUtf8(c.finalLocation)) << c.location;
        QWidget *screen = h.topScreen();
        ASSERT_TRUE(screen) << c.location;
        const QString shown = QString::fromUtf8(c.shown);
        // The not-found screen is told apart by its type, since the table gives it no object name.
        if (shown == QStringLiteral("404"))
            EXPECT_TRUE(qobject_cast<NotFoundScreen *>(screen)) << c.location;
        else
            EXPECT_EQ(screen->objectName(), shown) << c.location;
        // Every go leaves exactly one route, whatever was open before it.
        EXPECT_EQ(h.router->navigator()->routeCount(), 1) << "go replaces the stack: " << c.location;
    }
}

TEST(RouteTable, MatchesCarryNameKindAndDuration)
{
    RouterHarness h;
    // None of these routes carries a name. The fade routes differ only in duration, and plain
    // pages have no transition time.
    const QList<std::tuple<const char *, std::optional<QString>, PageKind, std::chrono::milliseconds>> cases{
        {"/settings", std::nullopt, PageKind::fade, 400ms},
        {"/game/zuno", std::nullopt, PageKind::fade, 650ms},
        {"/game/zuno/play", std::nullopt, PageKind::plain, 0ms},
        {"/register-avatar", std::nullopt, PageKind::plain, 0ms},
    };
    for (const auto &[location, name, kind, duration] : cases) {
        // Pushed on top of the stack, so the harness's page stays below each one.
        QPointer<Route> route = h.router->push(QString::fromUtf8(location));
        const auto match = h.router->matchOf(route);
        ASSERT_TRUE(match) << location;
        EXPECT_EQ(match->name, name);
        EXPECT_EQ(match->pageKind, kind) << location;
        EXPECT_EQ(match->transitionDuration, duration) << location;
    }
    // Signing out sends the current page to /login, and the route on top carries the match name
    // "login".
    h.context.setSession(SessionStatus::unauthenticated);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/login"));
    EXPECT_EQ(h.router->matchOf(h.router->navigator()->topRoute())->name, QStringLiteral("login"));
    // goNamed succeeds for a known name and returns false for an unknown one.
    EXPECT_TRUE(h.router->goNamed(QStringLiteral("login")));
    EXPECT_FALSE(h.router->goNamed(QStringLiteral("nowhere")));
}

TEST(RouteTable, GoReplacesPagesAndDialogsPushAddsPopCloses)
{
    RouterHarness h;
    h.router->go(QStringLiteral("/"));
    h.router->push(QStringLiteral("/settings"));
    // A dialog counts as a route but has no location of its own, so the current location stays
    // /settings while the count reaches 3.
    h.router->navigator()->pushDialog(new QLabel(QStringLiteral("dialog")), true);
    EXPECT_EQ(h.router->navigator()->routeCount(), 3);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/settings"));
    // The first pop closes the dialog on top, leaving the two pages.
    EXPECT_TRUE(h.router->pop());
    EXPECT_EQ(h.router->navigator()->routeCount(), 2);
    h.router->navigator()->pushDialog(new QLabel(QStringLiteral("dialog")), true);
    // go removes the open dialog along with the pages below it.
    h.router->go(QStringLiteral("/game/zuno/play?level=3"));
    EXPECT_EQ(h.router->navigator()->routeCount(), 1);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/zuno/play?level=3"));
    // Pop refuses to remove the only route left.
    EXPECT_FALSE(h.router->pop()) << "the last page stays";
}

TEST(RouteTable, GoHomePopsToTheFirstPage)
{
    RouterHarness h;
    h.router->go(QStringLiteral("/"));
    h.router->push(QStringLiteral("/settings"));
    h.router->push(QStringLiteral("/nowhere"));
    auto *notFound = qobject_cast<NotFoundScreen *>(h.topScreen());
    ASSERT_TRUE(notFound);
    // Runs the fade to its end, so the not-found page sits in its final place before it is
    // clicked.
    if (PageTransition *fade = h.router->currentTransition())
        fade->animation()->setCurrentTime(fade->animation()->duration());
    QCoreApplication::processEvents();
    AppButton *button = notFound->goHomeButton();
    // The click uses window coordinates, mapped from the button's centre.
    clickInWindow(&h.window, button->mapTo(&h.window, button->rect().center()));
    EXPECT_EQ(h.router->navigator()->routeCount(), 1);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/"));
}

TEST(RouteTable, AGameHeaderGoesBackOrHome)
{
    RouterHarness h;
    // The header's navigation is wired to this router: canPop and pop act on its stack.
    const GameSliverHeaderDelegate::Navigation navigation = routerHeaderNavigation(h.router);
    h.router->go(QStringLiteral("/"));
    h.router->push(QStringLiteral("/settings"));
    ASSERT_TRUE(navigation.canPop());
    navigation.pop();
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/"));
    // With only the home page left there is nothing to go back to.
    EXPECT_FALSE(navigation.canPop());

    // Opened straight on a game page (nothing below): back goes home instead.
    h.router->go(QStringLiteral("/game/zuno"));
    // The header is built on this navigation; with nothing to pop, back goes to / instead.
    GameSliverHeaderDelegate header(GameSliverHeaderDelegate::Config{.navigation = navigation});
    header.back();
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(h.router->navigator()->routeCount(), 1);
}

TEST(RouteTable, ARedirectLoopOrChainShowsNotFound)
{
    ShellContext context;
    std::vector<RouteDefinition> routes;
    // Routes carry only a path, so every outcome here comes from the redirect function below.
    for (const char *path : {"/a", "/b", "/c1", "/c2", "/c3", "/c4", "/c5", "/c6", "/c7"}) {
        RouteDefinition r;
        r.path = QString::fromLatin1(path);
        routes.push_back(r);
    }
    // /a and /b point at each other, and /cN points to /c(N+1) up to /c7, which has no redirect.
    AppRouter router(*context.container, routes, [](const QString &path, const QUrlQuery &) -> std::optional<QString> {
        if (path == QStringLiteral("/a"))
            return QStringLiteral("/b");
        if (path == QStringLiteral("/b"))
            return QStringLiteral("/a");
        if (path.startsWith(QStringLiteral("/c"))) {
            // mid(2) drops the "/c" prefix, leaving the number: "/c3" gives 3.
            const int n = path.mid(2).toInt();
            if (n < 7)
                return QStringLiteral("/c") + QString::number(n + 1);
        }
        return std::nullopt;
    });
    // A loop ends with no route, and the match keeps the location that was asked for.
    EXPECT_EQ(router.resolve(QStringLiteral("/a"), {}).route, nullptr);
    EXPECT_EQ(router.resolve(QStringLiteral("/a"), {}).match.location, QStringLiteral("/a"));
    // Five redirects are followed, the sixth is an error.
    EXPECT_EQ(router.resolve(QStringLiteral("/c2"), {}).match.location, QStringLiteral("/c7"));
    // /c1 would need six steps to reach /c7, so the router gives up and keeps /c1.
    EXPECT_EQ(router.resolve(QStringLiteral("/c1"), {}).route, nullptr);
    EXPECT_EQ(router.resolve(QStringLiteral("/c1"), {}).match.location, QStringLiteral("/c1"));
}

TEST(RouteTable, RefreshSignalsReRunTheRedirectOnlyOnARealChange)
{
    RouterHarness h;
    h.router->go(QStringLiteral("/settings"));
    int changes = 0;
    QObject::connect(h.router->refreshSignals(), &RouterRefreshSignals::sessionChanged, [&] { ++changes; });
    QObject::connect(h.router->refreshSignals(), &RouterRefreshSignals::updateRequiredChanged, [&] { ++changes; });
    // The session is already ready, so setting it again emits nothing.
    h.context.setSession(SessionStatus::ready); // equal state
    EXPECT_EQ(changes, 0);
    const auto gate = h.context.container->read(appUpdateGateProvider);
    // Requiring an update flips the flag once and redirects to /update-required.
    gate->require(QStringLiteral("2.0.0"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/update-required"));
    // Passing nullopt leaves the gate raised, so there is no flip and no signal.
    gate->require(std::nullopt); // still raised: no flip
    EXPECT_EQ(changes, 1);
    h.router->go(QStringLiteral("/"));
    // While the gate is raised, even an explicit go to / ends up back at /update-required.
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/update-required"));
    // retry flips the flag back, which counts as the second change and re-runs the redirect.
    gate->retry();
    EXPECT_EQ(changes, 2);
    // Through "/splash", which a ready learner past the splash animation leaves for "/".
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/"));
    // A session needing basic info is a real change and sends the learner to /register-info.
    h.context.setSession(SessionStatus::needsBasicInfo);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/register-info"));
}

TEST(RouteTable, ObserverTellsACoveredAndUncoveredPage)
{
    RouterHarness h;
    // go returns the route it opened, which is used here as the subscription's key.
    QPointer<Route> home = h.router->go(QStringLiteral("/"));
    QStringList calls;
    QObject context;
    // The local QObject bounds the subscription's lifetime. The two callbacks record covering and
    // uncovering, in that order.
    h.router->routeObserver()->subscribe(home, &context, {[&] { calls << "covered"; }, [&] { calls << "uncovered"; }});
    // Pushing a page over home reports covered. The dialog that follows adds no second call. The
    // first pop closes the dialog, and the second uncovers home.
    h.router->push(QStringLiteral("/game/zuno/play"));
    h.router->navigator()->pushDialog(new QLabel(QStringLiteral("d")), true);
    h.router->pop();
    h.router->pop();
    EXPECT_EQ(calls, (QStringList{"covered", "uncovered"}));
    // go closes the home route, which has to end its subscription.
    h.router->go(QStringLiteral("/settings"));
    EXPECT_EQ(h.router->routeObserver()->subscriberCount(), 0) << "a closed route ends its subscription";
}

TEST(RouteTable, FadePagesFadeInAndBackOutAlongTheCurve)
{
    RouterHarness h;
    h.router->go(QStringLiteral("/"));
    h.router->push(QStringLiteral("/game/zuno"));
    PageTransition *in = h.router->currentTransition();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->direction(), PageTransition::Direction::forward);
    // The 650 ms matches the /game/zuno duration in the match table above.
    EXPECT_EQ(in->animation()->duration(), 650);
    EXPECT_TRUE(in->incomingPage());
    // Paused, so each setCurrentTime below holds while the opacity is read.
    in->animation()->pause();
    // The expected opacity rises from 0 to 1 over the 650 ms, with 0.5 at the halfway mark.
    const QList<std::pair<int, double>> forward{{0, 0.0}, {325, 0.5}, {650, 1.0}};
    for (const auto &[ms, opacity] : forward) {
        in->animation()->setCurrentTime(ms);
        EXPECT_NEAR(in->fadingOpacity(), opacity, 1e-3) << ms;
    }
    // Jumps to the end, so the push completes before the pop starts its own transition.
    in->animation()->resume();
    in->animation()->setCurrentTime(650);
    QCoreApplication::processEvents();

    EXPECT_TRUE(h.router->pop());
    PageTransition *out = h.router->currentTransition();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->direction(), PageTransition::Direction::back);
    EXPECT_EQ(out->animation()->duration(), 650);
    out->animation()->pause();
    // Going back runs the same curve in reverse, from 1 down to 0.
    const QList<std::pair<int, double>> back{{0, 1.0}, {325, 0.5}, {650, 0.0}};
    for (const auto &[ms, opacity] : back) {
        out->animation()->setCurrentTime(ms);
        EXPECT_NEAR(out->fadingOpacity(), opacity, 1e-3) << ms;
    }
    // A plain page switches at once.
    h.router->push(QStringLiteral("/game/zuno/play"));
    // A plain page starts no transition, so the current one is still the fade from the pop.
    EXPECT_EQ(h.router->currentTransition(), out) << "no new fade for a plain page";
}

} // namespace

/*
 * Drives the competitions catalogue screen through the app's real router and route table in a
 * window, with the catalogue and start requests answered by a fake HTTP server. catalogItem and
 * everyKind build backend-shaped JSON timed against the fake clock; CatalogScreenHarness opens the
 * screen, settles transitions and events, and finds cards by id. The tests check each card's
 * action, status chip and score at a landscape and a portrait size, and the loading, empty and
 * error bodies. They also check that starting pushes the play route or shows the refusal text, and
 * that the countdown tick reloads once an upcoming competition opens and leaves no extra timer
 * after the screen closes.
 */
#include "app/core/api/api_client.h"
#include "app/core/providers/api_client_providers.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_catalog_screen.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_catalog_card.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shell/screens/splash_animation_complete_provider.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_harness.h"
#include "tests/support/tab_chain.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The catalogue route, used both to script the server and to count its GETs.
const QString kCatalog = QStringLiteral("/quiz/v2/catalog");

// A catalogue item as the backend sends it; `startIn` is seconds from the fake clock's now.
QJsonObject catalogItem(const QString &id, const QString &status, const QString &type, qint64 startIn = -3600,
                        QJsonObject extra = {})
{
    // Times are taken from a fresh FakeTime's now in UTC; closeAt is a day later (86400 s) and
    // graceEndAt 25 hours later (90000 s).
    const QDateTime now = FakeTime().now().toUTC();
    QJsonObject o{{"id", id},
                  {"title", id},
                  {"type", type},
                  {"status", status},
                  {"startAt", now.addSecs(startIn).toString(Qt::ISODate)},
                  {"closeAt", now.addSecs(86400).toString(Qt::ISODate)},
                  {"graceEndAt", now.addSecs(90000).toString(Qt::ISODate)},
                  {"durationMinutes", 10},
                  {"hasAttempted", false}};
    // The extra fields override the defaults, for example hasAttempted becoming true.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

QJsonObject catalogOf(const QJsonArray &items) { return QJsonObject{{"quizzes", items}}; }

// Every kind of card the catalogue shows.
QJsonObject everyKind()
{
    // Six items, one per card kind: an attemptId gives "Resume", the grace period "See result", a
    // closed or attempted item "Leaderboard", and a start 90 s ahead "Opens in 1m".
    return catalogOf(QJsonArray{
        catalogItem("Spring", "ACTIVE", "INSTITUTION_ONLY", -3600, {{"description", "Sums and shapes for the whole school."}}),
        catalogItem("Relay", "ACTIVE", "MULTI_INSTITUTION", -3600, {{"attemptId", 41}}),
        catalogItem("Autumn", "GRACE_PERIOD", "GLOBAL", -7200, {{"attemptId", 42}}),
        catalogItem("Winter", "CLOSED", "MULTI_INSTITUTION", -90000, {{"hasAttempted", true}, {"score", 8}}),
        catalogItem("Sprint", "ACTIVE", "GLOBAL", -60, {{"hasAttempted", true}}),
        catalogItem("Club", "SCHEDULED", "ACCESS_CODE", 90),
    });
}

// The real router and route table in a window, on fake time, the competitions against the fake server.
struct CatalogScreenHarness {
    FakeHttpServer server;
    // The API client's own fake clock, separate from context.time, which drives the screen's
    // timers.
    std::shared_ptr<FakeTime> netTime = std::make_shared<FakeTime>();
    // The shell context's own URL is not the fake server; only the API client override points at
    // it.
    ShellContext context{QStringLiteral("http://127.0.0.1:1"),
                         {overrideWithValue(apiClientProvider, std::make_shared<APIClient>(APIClient::Options{
                                                                   server.baseUrl(), std::nullopt, {}, nullptr, netTime, netTime}))}};
    QWidget window;
    DesktopScale *scale = nullptr;
    std::shared_ptr<AppRouter> router;
    int timersBefore = 0;

    explicit CatalogScreenHarness(QSize size = QSize(1280, 720))
    {
        // Marks the session ready and the splash animation as finished, so the router opens routes
        // as for a signed-in user.
        context.setSession(SessionStatus::ready, true);
        context.container->read(splashAnimationCompleteProvider)->set(true);
        router = context.container->read(routerProvider);
        scale = buildRootStack(window, snackBarRoot(router->navigator()), size);
        activateForTest(&window);
    }
    // Tears down in order: closes any modal, goes back to the root and settles so the catalogue
    // screen is gone, then drops the router before the container.
    ~CatalogScreenHarness()
    {
        ContextExtensions::removeModal();
        router->go(QStringLiteral("/"));
        settle();
        router.reset();
        context.container.reset();
    }

    // Three rounds of: jump any page transition to its end, flush fake-time work, process events
    // and deferred deletes; each round can post more work for the next.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            if (PageTransition *fade = router ? router->currentTransition() : nullptr)
                fade->animation()->setCurrentTime(fade->animation()->duration());
            FakeTime::flush();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Opens the catalogue and fires its first refresh.
    QuizV2CatalogScreen *open()
    {
        window.show();
        router->go(QStringLiteral("/"));
        settle();
        // Timers running at the root before the push, the baseline the tick test compares against
        // once the screen is closed.
        timersBefore = context.time->activeTimers();
        router->push(QStringLiteral("/game/quiz-v2"));
        settle();
        // A zero advance fires timers due now, which start the first refresh.
        context.time->advance(0ms);
        settle();
        return screen();
    }
    QuizV2CatalogScreen *screen() const { return window.findChild<QuizV2CatalogScreen *>(); }
    // True once the body is reached with the refresh button shown and the container still alive;
    // it settles afterwards either way.
    bool waitForBody(QuizV2CatalogScreen::Body body)
    {
        const bool reached = waitUntil([&] {
            QuizV2CatalogScreen *s = screen();
            return s && s->body() == body && !s->refreshButton()->isHidden() && context.container;
        });
        settle();
        return reached;
    }
    // Returns nullptr when no card carries the id.
    QuizV2CatalogCard *card(const QString &id) const
    {
        for (QuizV2CatalogCard *c : screen()->cards())
            if (c->item().id == id)
                return c;
        return nullptr;
    }
    void save(const QString &state) { saveScreen(window, screenFile(QStringLiteral("quiz-v2"), state, window)); }
};

} // namespace

TEST(CompetitionCatalogScreen, ShowsEachCardWithItsActionAndChipAtBothSizes)
{
    struct Expected {
        const char *id;
        const char *action;
        bool enabled;
        const char *status;
        const char *score;
    };
    // Only the upcoming card is disabled; 90 s to the start reads as "Opens in 1m".
    const QList<Expected> expected{
        {"Spring", "Start Quiz", true, "ACTIVE", ""},   {"Relay", "Resume", true, "ACTIVE", ""},
        {"Autumn", "See result", true, "GRACE PERIOD", ""}, {"Winter", "Leaderboard", true, "CLOSED", "Score: 8"},
        {"Sprint", "Leaderboard", true, "ACTIVE", "Completed"}, {"Club", "Opens in 1m", false, "UPCOMING", ""},
    };
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        SCOPED_TRACE(size.width());
        CatalogScreenHarness h(size);
        h.server.on("GET", kCatalog, FakeReply::json(200, everyKind()));
        h.open();
        ASSERT_TRUE(h.waitForBody(QuizV2CatalogScreen::Body::cards));
        ASSERT_EQ(h.screen()->cards().size(), expected.size());
        for (const Expected &e : expected) {
            SCOPED_TRACE(e.id);
            QuizV2CatalogCard *card = h.card(QString::fromUtf8(e.id));
            ASSERT_TRUE(card);
            EXPECT_EQ(card->actionLabel(), QString::fromUtf8(e.action));
            EXPECT_EQ(card->actionButton()->accessibleName(), QString::fromUtf8(e.action));
            EXPECT_EQ(card->statusText(), QString::fromUtf8(e.status));
            EXPECT_EQ(card->scoreText(), QString::fromUtf8(e.score));
            EXPECT_EQ(card->actionButton()->isEnabled(), e.enabled);
        }
        // Each card at its own place in the grid.
        const QList<QuizV2CatalogCard *> cards = h.screen()->cards();
        // Every pair of cards is checked once, so no two overlap in the grid.
        for (int i = 0; i < cards.size(); ++i)
            for (int j = i + 1; j < cards.size(); ++j)
                EXPECT_FALSE(cards[i]->geometry().intersects(cards[j]->geometry())) << i << " " << j;
        EXPECT_EQ(h.screen()->refreshButton()->accessibleName(), QStringLiteral("Refresh"));
        // The two "Leaderboard" buttons are told apart by the card (the competition) they sit in.
        EXPECT_EQ(h.card(QStringLiteral("Winter"))->accessibleName(), QStringLiteral("Winter"));
        // No two tab stops may share an accessible name; the card's own name tells the two
        // "Leaderboard" buttons apart.
        const QStringList same = sameNamedTabStops(&h.window);
        EXPECT_TRUE(same.isEmpty()) << same.join(QLatin1Char('\n')).toStdString();
        h.save(QStringLiteral("cards"));
    }
}

TEST(CompetitionCatalogScreen, ShowsLoadingEmptyOfflineAndErrorBodies)
{
    struct Case {
        const char *state;
        FakeReply reply;
        QuizV2CatalogScreen::Body body;
        const char *objectName;
    };
    // A closed connection and a 500 reply both end in the error body; a reply that never comes
    // stays in loading.
    const QList<Case> cases{
        {"loading", FakeReply::neverAnswer(), QuizV2CatalogScreen::Body::loading, ""},
        {"empty", FakeReply::json(200, catalogOf({})), QuizV2CatalogScreen::Body::empty, "quizV2EmptyCatalog"},
        {"offline", FakeReply::closeConnection(), QuizV2CatalogScreen::Body::error, "quizV2CatalogError"},
        {"error", FakeReply::error(500, "SERVER_ERROR", "The server broke."), QuizV2CatalogScreen::Body::error,
         "quizV2CatalogError"},
    };
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.state);
            CatalogScreenHarness h(size);
            h.server.on("GET", kCatalog, c.reply);
            h.open();
            // A request that gets no answer looks the same as one not yet sent, so first wait
            // until the server has it.
            if (c.body == QuizV2CatalogScreen::Body::loading) {
                ASSERT_TRUE(waitUntil([&] { return h.server.count("GET", kCatalog) == 1; }));
            }
            ASSERT_TRUE(h.waitForBody(c.body));
            EXPECT_EQ(h.screen()->bodyWidget()->objectName(), QString::fromUtf8(c.objectName));
            h.save(QString::fromUtf8(c.state));
        }
    }
}

TEST(CompetitionCatalogScreen, StartPushesThePlayRouteAndARefusalShowsItsText)
{
    CatalogScreenHarness h;
    h.server.on("GET", kCatalog, FakeReply::json(200, everyKind()));
    // The server refuses Spring's start with a 403.
    h.server.on("POST", "/quiz/v2/Spring/start", FakeReply::error(403, "FORBIDDEN", "no"));
    h.open();
    ASSERT_TRUE(h.waitForBody(QuizV2CatalogScreen::Body::cards));

    h.card(QStringLiteral("Spring"))->actionButton()->setFocus();
    // Space on the focused action button starts the quiz, as a click would.
    QTest::keyClick(h.card(QStringLiteral("Spring"))->actionButton(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return h.server.count("POST", "/quiz/v2/Spring/start") == 1; }));
    const auto snackText = [&h]() {
        const QList<SnackBarView *> bars = h.window.findChildren<SnackBarView *>();
        return bars.isEmpty() ? QString() : bars.last()->message();
    };
    const std::shared_ptr<QuizV2Controller> quiz = h.context.container->read(quizV2ControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); })) << h.router->currentLocation().toStdString() << " " << quiz->state().errorCode.value_or("-").toStdString() << " "
        << quiz->state().isLoading;
    // The 403 is shown with the app's own text, not the server's message.
    EXPECT_EQ(snackText(), QStringLiteral("This quiz isn't available to you."));
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/quiz-v2")) << "a refusal stays";
    h.save(QStringLiteral("forbidden"));

    QJsonObject attempt{{"attemptId", 5},       {"quizId", "Relay"}, {"title", "Relay"}, {"ageCategory", "beginner"},
                        {"durationSeconds", 600}, {"totalQuestions", 1},
                        {"questions", QJsonArray{QJsonObject{{"id", "q"}, {"text", "1+1"}, {"options", QJsonArray{"2", "3"}}}}}};
    // Relay's start answers with a one-question attempt, which moves the router to the play route.
    h.server.on("POST", "/quiz/v2/Relay/start", FakeReply::json(200, attempt));
    QTest::mouseClick(h.card(QStringLiteral("Relay"))->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        h.settle();
        return h.router->currentLocation() == QStringLiteral("/game/quiz-v2/play");
    }));
}

TEST(CompetitionCatalogScreen, TheTickReloadsOnceAnUpcomingCompetitionOpensAndStopsWithTheScreen)
{
    CatalogScreenHarness h;
    // 45 s to the start, shown as "Opens in 1m".
    const QJsonObject before = catalogOf({catalogItem("Club", "SCHEDULED", "ACCESS_CODE", 45)});
    const QJsonObject after = catalogOf({catalogItem("Club", "ACTIVE", "ACCESS_CODE", -15)});
    // Two replies in turn: the first load, then the reload.
    h.server.on("GET", kCatalog, QList<FakeReply>{FakeReply::json(200, before), FakeReply::json(200, after)});
    h.open();
    ASSERT_TRUE(h.waitForBody(QuizV2CatalogScreen::Body::cards));
    EXPECT_EQ(h.card(QStringLiteral("Club"))->actionLabel(), QStringLiteral("Opens in 1m"));

    h.context.time->advance(30s); // 15 s still to go: a redraw, no reload
    h.settle();
    EXPECT_EQ(h.server.count("GET", kCatalog), 1);
    // At 60 s the start has passed; the tick reloads and the second reply shows the competition as
    // startable.
    h.context.time->advance(30s);
    ASSERT_TRUE(waitUntil([&] {
        h.settle();
        QuizV2CatalogCard *card = h.card(QStringLiteral("Club"));
        return card && card->actionLabel() == QStringLiteral("Start Quiz");
    }));
    EXPECT_EQ(h.server.count("GET", kCatalog), 2);

    // Popping the screen must stop its tick, bringing the timer count back to the baseline.
    h.router->navigator()->maybePop();
    h.settle();
    EXPECT_FALSE(h.screen());
    EXPECT_EQ(h.context.time->activeTimers(), h.timersBefore);
}

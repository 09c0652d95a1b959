/*
 * Screen tests for the v2 quiz catalogue, opened on `QuizV2Root` through `CatalogScreenHarness`.
 * `open` goes to "/" first, records the fake clock's active timers, then pushes the catalogue
 * route and fires its first refresh. Each test answers the catalogue GET with `everyKind` or a
 * chosen reply and then checks one area. These areas are card labels, chips and accessibility at
 * both sizes, grid columns against `QuizV2CatalogRules`, the loading, empty, offline and error
 * bodies, starting and refusal, the tick that reloads when a competition opens, a doubled finish,
 * and pull-to-refresh. The catalogue and finish replies can be delayed on the fake clock with
 * `setTimers` and `after`, which keeps a request running until the clock is advanced.
 */
#include "app/core/api/api_client.h"
#include "app/core/providers/api_client_providers.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_catalog_screen.h"
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_catalog_rules.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_catalog_card.h"
#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/layout/pull_to_refresh.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/states/app_empty_state.h"
#include "app/shared/widgets/states/app_error_view.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shell/screens/splash_animation_complete_provider.h"
#include "tests/vantrel_quiz/quiz_v2_screen_harness.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/support/tab_chain.h"

#include <QJsonArray>
#include <QSequentialAnimationGroup>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The catalogue route, shared by the replies and the request counts.
const QString kCatalog = QStringLiteral("/quiz/v2/catalog");

// A catalogue item as the backend sends it; `startIn` is seconds from the fake clock's now.
QJsonObject catalogItem(const QString &id, const QString &status, const QString &type, qint64 startIn = -3600,
                        QJsonObject extra = {})
{
    // By default an item started an hour ago, closes in a day, ends its grace after 90000 s (25
    // h), lasts 10 minutes and is not yet attempted.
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
    // `insert` replaces an existing key, so `extra` can override a default such as `hasAttempted`
    // as well as add new fields.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

QJsonObject catalogOf(const QJsonArray &items) { return QJsonObject{{"quizzes", items}}; }

// Every kind of card the catalogue shows.
QJsonObject everyKind()
{
    return catalogOf(QJsonArray{
        catalogItem("Spring", "ACTIVE", "INSTITUTION_ONLY", -3600, {{"description", "Sums and shapes for the whole school."}}),
        catalogItem("Relay", "ACTIVE", "MULTI_INSTITUTION", -3600, {{"attemptId", 41}}),
        catalogItem("Autumn", "GRACE_PERIOD", "GLOBAL", -7200, {{"attemptId", 42}}),
        catalogItem("Winter", "CLOSED", "MULTI_INSTITUTION", -90000, {{"hasAttempted", true}, {"score", 8}}),
        catalogItem("Sprint", "ACTIVE", "GLOBAL", -60, {{"hasAttempted", true}}),
        catalogItem("Club", "SCHEDULED", "ACCESS_CODE", 90),
    });
}

// The competitions root on the catalogue.
struct CatalogScreenHarness : QuizV2Root {
    // Active fake timers just before the catalogue opens, so a test can check that the screen's
    // timers stop when it closes.
    int timersBefore = 0;

    explicit CatalogScreenHarness(QSize size = QSize(1280, 720))
    {
        openRoot(context.container, {.size = size, .pupil = true, .location = {}});
    }

    // Opens the catalogue and fires its first refresh.
    QuizV2CatalogScreen *open()
    {
        window.show();
        // Settling on "/" first keeps the root page's own timers in the baseline rather than
        // counting them as the catalogue's.
        router->go(QStringLiteral("/"));
        settle();
        timersBefore = context.time->activeTimers();
        router->push(QStringLiteral("/game/quiz-v2"));
        settle();
        // Advancing by zero fires the zero-delay timers, which is what starts the first catalogue
        // request.
        context.time->advance(0ms);
        settle();
        return screen();
    }
    QuizV2CatalogScreen *screen() const { return window.findChild<QuizV2CatalogScreen *>(); }
    // Waits until the screen shows this body with its refresh button visible and the container
    // still alive. It then settles once more and reports whether the state was reached.
    bool waitForBody(QuizV2CatalogScreen::Body body)
    {
        const bool reached = waitUntil([&] {
            QuizV2CatalogScreen *s = screen();
            return s && s->body() == body && !s->refreshButton()->isHidden() && context.container;
        });
        settle();
        return reached;
    }
    // The card whose item id matches, or null when there is none.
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

TEST(QuizV2CatalogScreen, ShowsEachCardWithItsActionAndChipAtBothSizes)
{
    struct Expected {
        const char *id;
        const char *action;
        bool enabled;
        const char *status;
        const char *score;
    };
    // The expected labels, traced from `everyKind`: ACTIVE and not attempted gives Start Quiz;
    // ACTIVE with an attempt id gives Resume; GRACE_PERIOD with an attempt id gives See result;
    // attempted gives Leaderboard, with "Score: 8" when a score came and "Completed" otherwise;
    // SCHEDULED 90 s ahead gives a disabled "Opens in 1m".
    const QList<Expected> expected{
        {"Spring", "Start Quiz", true, "ACTIVE", ""},   {"Relay", "Resume", true, "ACTIVE", ""},
        {"Autumn", "See result", true, "GRACE PERIOD", ""}, {"Winter", "Leaderboard", true, "CLOSED", "Score: 8"},
        {"Sprint", "Leaderboard", true, "ACTIVE", "Completed"}, {"Club", "Opens in 1m", false, "UPCOMING", ""},
    };
    // Each size gets its own harness, so both layouts load the catalogue from scratch.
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
        // Every pair of cards is checked, so no two cards may overlap at either size.
        for (int i = 0; i < cards.size(); ++i)
            for (int j = i + 1; j < cards.size(); ++j)
                EXPECT_FALSE(cards[i]->geometry().intersects(cards[j]->geometry())) << i << " " << j;
        EXPECT_EQ(h.screen()->refreshButton()->accessibleName(), QStringLiteral("Refresh"));
        // The two "Leaderboard" buttons are told apart by the card (the competition) they sit in.
        EXPECT_EQ(h.card(QStringLiteral("Winter"))->accessibleName(), QStringLiteral("Winter"));
        // Holds even though two cards both show "Leaderboard", which are told apart by the card
        // each sits in.
        const QStringList same = sameNamedTabStops(&h.window);
        EXPECT_TRUE(same.isEmpty()) << same.join(QLatin1Char('\n')).toStdString();
        // Heard on its own, each button says which competition it acts on, and no card reads a thing twice.
        for (const Expected &e : expected)
            EXPECT_EQ(h.card(QString::fromUtf8(e.id))->actionButton()->accessibleDescription(),
                      h.card(QString::fromUtf8(e.id))->item().title);
        // Only the disabled "Opens in 1m" button is allowed to be a button the tree check would
        // otherwise flag.
        const QStringList faults = accessibleTreeFaults(&h.window, {QStringLiteral("Opens in 1m")});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        h.save(QStringLiteral("cards"));
    }
}

// Several cards take two columns wherever the content is at least 760 wide, down to the narrowest window
// that gives it, and one column a pixel below: the cards and the gap between them fit the width in whole
// pixels.
TEST(QuizV2CatalogScreen, TwoColumnsWhereverTheContentIsWideEnough)
{
    // Applies the grid rule to one window size: the width is divided by the desktop scale for that
    // size, then laid out for six cards.
    const auto columnsByRule = [](int w, int h) {
        const double s = DesktopScale::scaleFor(QSizeF(w, h));
        return QuizV2CatalogRules::gridLayout(w / s, 6, ResponsiveLayout::isTabletWidth(w / s)).columns;
    };
    int narrowest = 0;
    // Scans widths from 600 upward at height 720 and stops at the first width the rule gives two
    // columns.
    for (int w = 600; w <= 1400 && !narrowest; ++w)
        if (columnsByRule(w, 720) == 2)
            narrowest = w;
    // The scan must not stop at its very first width, so that `narrowest - 1` is a real one-column
    // case.
    ASSERT_GT(narrowest, 600);
    struct Case {
        QSize size;
        int columns;
    };
    const QList<Case> cases{{{1024, 720}, 2}, {{1093, 680}, 2}, {{1280, 720}, 2}, {{1366, 768}, 2},
                            {{1920, 1080}, 2}, {{narrowest, 720}, 2}, {{narrowest - 1, 720}, 1}};
    // One harness is resized through every case, so the same loaded cards are laid out again for
    // each size.
    CatalogScreenHarness h(cases.first().size);
    h.server.on("GET", kCatalog, FakeReply::json(200, everyKind()));
    h.open();
    ASSERT_TRUE(h.waitForBody(QuizV2CatalogScreen::Body::cards));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size.width());
        h.resize(c.size);
        const QList<QuizV2CatalogCard *> cards = h.screen()->cards();
        ASSERT_EQ(cards.size(), 6);
        int columns = 0;
        // Cards level with the first card form the first row, and their count is the number of
        // columns.
        for (QuizV2CatalogCard *card : cards)
            columns += card->y() == cards.first()->y() ? 1 : 0;
        EXPECT_EQ(columns, c.columns);
        for (QuizV2CatalogCard *card : cards)
            EXPECT_LE(card->geometry().right(), card->parentWidget()->width() - 1) << "inside the content width";
        if (c.size == QSize(1280, 720) || c.size == QSize(1093, 680))
            h.save(QStringLiteral("cards-columns"));
    }
}

TEST(QuizV2CatalogScreen, ShowsLoadingEmptyOfflineAndErrorBodies)
{
    struct Case {
        const char *state;
        FakeReply reply;
        QuizV2CatalogScreen::Body body;
        const char *objectName;
        const char *message; // the error view's text
    };
    // Loading never gets an answer. An empty list shows the empty body. A dropped connection shows
    // the offline picture with its own text. A 500 error shows the error view with the server's
    // message.
    const QList<Case> cases{
        {"loading", FakeReply::neverAnswer(), QuizV2CatalogScreen::Body::loading, "", ""},
        {"empty", FakeReply::json(200, catalogOf({})), QuizV2CatalogScreen::Body::empty, "quizV2EmptyCatalog", ""},
        {"offline", FakeReply::closeConnection(), QuizV2CatalogScreen::Body::error, "quizV2CatalogError",
         "No Internet Connection\nPlease check your network and try again."},
        {"error", FakeReply::error(500, "SERVER_ERROR", "The server broke."), QuizV2CatalogScreen::Body::error,
         "quizV2CatalogError", "The server broke."},
    };
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.state);
            CatalogScreenHarness h(size);
            h.server.on("GET", kCatalog, c.reply);
            h.open();
            // For loading, the test first waits until the request has arrived, so the screen is
            // seen loading while the request is pending.
            if (c.body == QuizV2CatalogScreen::Body::loading) {
                ASSERT_TRUE(waitUntil([&] { return h.server.count("GET", kCatalog) == 1; }));
            }
            ASSERT_TRUE(h.waitForBody(c.body));
            QWidget *body = h.screen()->bodyWidget();
            EXPECT_EQ(body->objectName(), QString::fromUtf8(c.objectName));
            // The offline picture with its own text, or the plain error view with the server's message.
            if (QString(c.state) == "offline") {
                auto *offline = qobject_cast<AppEmptyState *>(body);
                ASSERT_TRUE(offline);
                EXPECT_EQ(offline->messageView()->text(), QString::fromUtf8(c.message));
            } else if (QString(c.state) == "error") {
                auto *error = qobject_cast<AppErrorView *>(body);
                ASSERT_TRUE(error);
                EXPECT_EQ(error->messageView()->text(), QString::fromUtf8(c.message));
            }
            h.save(QString::fromUtf8(c.state));
        }
    }
}

TEST(QuizV2CatalogScreen, StartPushesThePlayRouteAndARefusalShowsItsText)
{
    CatalogScreenHarness h;
    h.server.on("GET", kCatalog, FakeReply::json(200, everyKind()));
    // Starting Spring is refused with 403 FORBIDDEN, which the screen must turn into the snack bar
    // text below.
    h.server.on("POST", "/quiz/v2/Spring/start", FakeReply::error(403, "FORBIDDEN", "no"));
    h.open();
    ASSERT_TRUE(h.waitForBody(QuizV2CatalogScreen::Body::cards));

    // The button is pressed from the keyboard, by Space on the focused button.
    h.card(QStringLiteral("Spring"))->actionButton()->setFocus();
    QTest::keyClick(h.card(QStringLiteral("Spring"))->actionButton(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return h.server.count("POST", "/quiz/v2/Spring/start") == 1; }));
    // The newest snack bar's message, or an empty string while there is none.
    const auto snackText = [&h]() {
        const QList<SnackBarView *> bars = h.window.findChildren<SnackBarView *>();
        return bars.isEmpty() ? QString() : bars.last()->message();
    };
    const std::shared_ptr<QuizV2Controller> quiz = h.context.container->read(quizV2ControllerProvider);
    // On failure, prints the location, the controller's error code and its loading flag.
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); })) << h.router->currentLocation().toStdString() << " " << quiz->state().errorCode.value_or("-").toStdString() << " "
        << quiz->state().isLoading;
    EXPECT_EQ(snackText(), QStringLiteral("This quiz isn't available to you."));
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/quiz-v2")) << "a refusal stays";
    // The picture with the snack bar fully in (its entry runs on real time).
    h.settle();
    // Jumps the snack bar's entry animation to its end, when there is one, so the picture shows
    // the bar fully in.
    if (SnackBarMessenger *messenger = SnackBarMessenger::of(h.screen()); messenger && messenger->currentAnimation())
        messenger->currentAnimation()->setCurrentTime(SnackBarMessenger::transitionMs);
    h.save(QStringLiteral("forbidden"));
    // The keyboard user is still on the card: Space asks again and does not leave the catalogue.
    h.settle();
    // Focus is still on Spring's button after the refusal, so a second Space goes to the same
    // card.
    ASSERT_TRUE(h.card(QStringLiteral("Spring"))->actionButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return h.server.count("POST", "/quiz/v2/Spring/start") == 2; }));
    h.settle();
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/quiz-v2"));

    // A successful start reply for Relay, with one question.
    QJsonObject attempt{{"attemptId", 5},       {"quizId", "Relay"}, {"title", "Relay"}, {"ageCategory", "beginner"},
                        {"durationSeconds", 600}, {"totalQuestions", 1},
                        {"questions", QJsonArray{QJsonObject{{"id", "q"}, {"text", "1+1"}, {"options", QJsonArray{"2", "3"}}}}}};
    h.server.on("POST", "/quiz/v2/Relay/start", FakeReply::json(200, attempt));
    QTest::mouseClick(h.card(QStringLiteral("Relay"))->actionButton(), Qt::LeftButton);
    // Settling inside each round lets the push to the play route finish.
    ASSERT_TRUE(waitUntil([&] {
        h.settle();
        return h.router->currentLocation() == QStringLiteral("/game/quiz-v2/play");
    }));
}

TEST(QuizV2CatalogScreen, TheTickReloadsOnceAnUpcomingCompetitionOpensAndStopsWithTheScreen)
{
    CatalogScreenHarness h;
    // Before, the competition opens in 45 s and shows "Opens in 1m". After, it opened 15 s ago and
    // is active.
    const QJsonObject before = catalogOf({catalogItem("Club", "SCHEDULED", "ACCESS_CODE", 45)});
    const QJsonObject after = catalogOf({catalogItem("Club", "ACTIVE", "ACCESS_CODE", -15)});
    // The first load gets `before` and the reload gets `after`.
    h.server.on("GET", kCatalog, QList<FakeReply>{FakeReply::json(200, before), FakeReply::json(200, after)});
    h.open();
    ASSERT_TRUE(h.waitForBody(QuizV2CatalogScreen::Body::cards));
    EXPECT_EQ(h.card(QStringLiteral("Club"))->actionLabel(), QStringLiteral("Opens in 1m"));

    h.context.time->advance(30s); // 15 s still to go: a redraw, no reload
    h.settle();
    EXPECT_EQ(h.server.count("GET", kCatalog), 1);
    // Another 30 s takes the clock past the opening, so the tick reloads and the card turns to
    // Start Quiz.
    h.context.time->advance(30s);
    ASSERT_TRUE(waitUntil([&] {
        h.settle();
        QuizV2CatalogCard *card = h.card(QStringLiteral("Club"));
        return card && card->actionLabel() == QStringLiteral("Start Quiz");
    }));
    // The reload happened only once, after the opening.
    EXPECT_EQ(h.server.count("GET", kCatalog), 2);

    // After the pop the screen is gone and the fake timers are back to their baseline, so the tick
    // has stopped.
    h.router->navigator()->maybePop();
    h.settle();
    EXPECT_FALSE(h.screen());
    EXPECT_EQ(h.context.time->activeTimers(), h.timersBefore);
}

TEST(QuizV2CatalogScreen, SeeResultPressedTwiceWhileTheFinishRunsFinishesOnceAndShowsOneResultsPage)
{
    CatalogScreenHarness h;
    // Replies are timed on the fake clock, so `after(2s)` holds the finish reply until the clock
    // moves 2 s.
    h.server.setTimers(h.context.time.get());
    h.server.on("GET", kCatalog, FakeReply::json(200, everyKind()));
    const QJsonObject result{{"attemptId", 42}, {"quizId", "Autumn"},  {"correctAnswers", 1}, {"totalQuestions", 2},
                             {"baseScore", 100}, {"speedBonus", 10},   {"totalScore", 110},   {"timeTakenSecs", 60},
                             {"rank", 3},        {"review", QJsonArray{}}};
    const QString finish = QStringLiteral("/quiz/v2/attempt/42/finish");
    // The finish reply waits 2 s, so the second press lands while the first finish is still
    // running.
    h.server.on("POST", finish, FakeReply::json(200, result).after(2s));
    h.open();
    ASSERT_TRUE(h.waitForBody(QuizV2CatalogScreen::Body::cards));

    QTest::mouseClick(h.card(QStringLiteral("Autumn"))->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return h.server.count("POST", finish) == 1; }));
    h.settle();
    QuizV2CatalogCard *again = h.card(QStringLiteral("Autumn"));
    ASSERT_TRUE(again);
    QTest::mouseClick(again->actionButton(), Qt::LeftButton);
    h.settle();
    // Releases the held finish reply.
    h.context.time->advance(2s);
    ASSERT_TRUE(waitUntil([&] {
        h.settle();
        return h.router->currentLocation() == QStringLiteral("/game/quiz-v2/results");
    }));
    // Another 10 s gives any second finish request time to be sent before the count is checked.
    h.context.time->advance(10s);
    h.settle();
    EXPECT_EQ(h.server.count("POST", finish), 1);
    // A single pop returns to the catalogue, which shows only one results page was pushed.
    h.router->navigator()->maybePop();
    h.settle();
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/quiz-v2")) << "one results page only";
}

TEST(QuizV2CatalogScreen, APullPastTheTopReloadsOnceWithTheSpinner)
{
    CatalogScreenHarness h;
    h.server.setTimers(h.context.time.get());
    // Every catalogue reply waits 1 s on the fake clock, so each reload stays in progress until
    // the clock is advanced.
    h.server.on("GET", kCatalog, FakeReply::json(200, everyKind()).after(1s));
    h.open();
    ASSERT_TRUE(waitUntil([&] { return h.server.count("GET", kCatalog) == 1; }));
    h.context.time->advance(1s);
    ASSERT_TRUE(h.waitForBody(QuizV2CatalogScreen::Body::cards));
    PullToRefresh *pull = h.screen()->pullToRefresh();
    ASSERT_TRUE(pull);
    // Events go to the spinner's parent, the scrolled viewport.
    QWidget *viewport = pull->spinner()->parentWidget();
    // Sends n wheel events, each one notch (120) upward, 40 px below the viewport's top, then
    // settles.
    const auto wheelUp = [&](int notches) {
        for (int i = 0; i < notches; ++i) {
            const QPointF at(viewport->width() / 2.0, 40);
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
        }
        h.settle();
    };
    // The number of notches needed to reach the threshold, rounded up.
    const int threshold = int(std::ceil(PullToRefresh::kThreshold / PullToRefresh::kPullPerNotch));

    wheelUp(threshold - 1); // not far enough
    EXPECT_EQ(h.server.count("GET", kCatalog), 1);
    EXPECT_FALSE(pull->spinner()->isVisible());
    // Goes past the threshold and then keeps pulling while the reload runs. The count checked
    // after the delayed reply is still 2, so the extra pulling starts no second reload.
    wheelUp(1 + 2 * threshold); // past the threshold, and on while the reload runs
    ASSERT_TRUE(waitUntil([&] { return h.server.count("GET", kCatalog) == 2; }));
    EXPECT_TRUE(pull->spinner()->isVisible());
    // The cards stay on screen during the reload.
    EXPECT_EQ(h.screen()->body(), QuizV2CatalogScreen::Body::cards) << "the cards stay during the reload";

    h.context.time->advance(1s);
    ASSERT_TRUE(waitUntil([&] {
        h.settle();
        return !h.screen()->pullToRefresh()->isRefreshing();
    }));
    EXPECT_FALSE(h.screen()->pullToRefresh()->spinner()->isVisible());
    EXPECT_EQ(h.server.count("GET", kCatalog), 2);

    // A drag down from the top is a pull too.
    viewport = h.screen()->pullToRefresh()->spinner()->parentWidget();
    const QPoint from(viewport->width() / 2, 20);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // A move of twice the threshold with the left button held, followed by a release there, counts
    // as a pull.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, int(PullToRefresh::kThreshold * 2))), QPointF(),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, int(PullToRefresh::kThreshold * 2)));
    // The drag starts the third catalogue load.
    EXPECT_TRUE(waitUntil([&] { return h.server.count("GET", kCatalog) == 3; }));
    h.context.time->advance(1s);
    EXPECT_TRUE(waitUntil([&] {
        h.settle();
        return !h.screen()->pullToRefresh()->isRefreshing();
    }));
}

/*
 * Drives the weekly quiz's pages through `QuizScreenHarness` at a landscape and a portrait window
 * size, by clicks, key activation and navigator pops. `quizScreensServe` gives every backend route
 * a reply, and single tests then replace the status reply to reach other cases. Each wait goes
 * through `settleUntil`, while timed steps such as the results pause, the countdown and the week
 * change move only when the fake clock is advanced. Pictures are saved at named states along the
 * way, and the history test writes `quiz_attempts` rows directly to watch the list follow the
 * table.
 */
#include "app/features/games/vantrel_quiz/presentation/controllers/competition_controller.h"
#include "app/features/games/vantrel_quiz/presentation/screens/competition_home_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_flow_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_history_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_offline_pending_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_question_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_results_screen.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_history_card.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_next_button.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_option_tile.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_status_card.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_timer_chip.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_top_bar.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/vantrel_quiz_header_delegate.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "tests/vantrel_quiz/quiz_screen_harness.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/support/widget_test_helpers.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace std::chrono_literals;

// Builds a start reply with n questions, each with four options "3" to "6". The attempt id "att-7"
// matches the answer and finish routes in `quizScreensServe`, and the 600 s duration sets the
// countdown.
QJsonObject quizScreensStart(int questions)
{
    QJsonArray list;
    for (int i = 0; i < questions; ++i)
        list << QJsonObject{{"id", QStringLiteral("q%1").arg(i)},
                            {"text", QStringLiteral("What is %1 + %1?").arg(i + 2)},
                            {"options", QJsonArray{"3", "4", "5", "6"}}};
    return QJsonObject{{"attemptId", "att-7"}, {"questions", list}, {"durationSeconds", 600}};
}

// These are defaults for the whole flow. Registering a route again later replaces its reply.
void quizScreensServe(FakeHttpServer &server)
{
    server.on("GET", "/quiz/status", FakeReply::json(200, QJsonObject{{"phase", "open"}, {"closeAt", "2026-03-02T21:00:00"}}));
    server.on("POST", "/quiz/start", FakeReply::json(200, quizScreensStart(3)));
    server.on("POST", "/quiz/attempt/att-7/answer", FakeReply::json(200, QJsonObject{}));
    server.on("POST", "/quiz/attempt/att-7/finish",
              FakeReply::json(200, QJsonObject{{"totalScore", 48}, {"rank", 2}, {"correctAnswers", 3}, {"baseScore", 30},
                                               {"speedBonus", 18}}));
    // The current player also appears as the second of the top players.
    const QJsonObject me{{"rank", 2}, {"displayName", "Ada"}, {"school", "Brightwater"}, {"totalScore", 48},
                         {"isCurrentPlayer", true}};
    server.on("GET", "/quiz/leaderboard",
              FakeReply::json(200, QJsonObject{{"topPlayers", QJsonArray{QJsonObject{{"rank", 1}, {"displayName", "Ben"},
                                                                                      {"totalScore", 60}},
                                                                         me}},
                                               {"currentUser", me}}));
}

// Returns null once the flow screen is gone. The tests wait on that to know the quiz has been
// left.
QuizFlowScreen *quizScreensFlow(QuizScreenHarness &h) { return h.find<QuizFlowScreen>(); }

// Opens the quiz from the home tab's card, as a person would.
void quizScreensOpenFromHome(QuizScreenHarness &h)
{
    // Waits until a visible widget named "VANTREL QUIZ" exists, then presses the first such widget
    // found.
    ASSERT_TRUE(h.settleUntil([&] {
        for (QWidget *w : h.window.findChildren<QWidget *>())
            if (w->accessibleName() == QStringLiteral("VANTREL QUIZ") && w->isVisible())
                return true;
        return false;
    }));
    for (QWidget *w : h.window.findChildren<QWidget *>())
        if (w->accessibleName() == QStringLiteral("VANTREL QUIZ") && w->isVisible()) {
            // Below the fold the card is reached as the keyboard would, else by a click.
            auto *card = qobject_cast<PressableWidget *>(w);
            // A click at a centre outside the window would miss. A pressable card there is
            // activated directly instead.
            if (card && !h.window.rect().contains(centreIn(&h.window, w)))
                card->activate();
            else
                h.click(w);
            break;
        }
    // The open is done only once the status card exists and has stopped spinning, which means its
    // status reply has been read.
    ASSERT_TRUE(h.settleUntil([&] {
        auto *card = h.find<QuizStatusCard>();
        return card && !card->isSpinning();
    }));
}

} // namespace

// Parameterised by window size; the instantiation at the end gives the landscape and portrait
// sizes.
class QuizScreensTest : public ::testing::TestWithParam<QSize> {};

TEST_P(QuizScreensTest, HomeToResultsToHistoryByClicks)
{
    QuizScreenHarness h(GetParam());
    quizScreensServe(h.server);
    // The count of active fake timers before the quiz is compared after leaving it, so timers the
    // flow starts must also be stopped.
    const int timersBefore = h.time->activeTimers();
    quizScreensOpenFromHome(h);
    auto *card = h.find<QuizStatusCard>();
    EXPECT_EQ(card->model().button, "Start Challenge");
    auto *header = h.find<VantrelQuizHeaderDelegate>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->historyButton()->accessibleName(), "History");

    h.click(card->button());
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "quiz"; }));
    auto *question = h.find<QuizQuestionScreen>();
    ASSERT_NE(question, nullptr);
    // Next stays disabled until an option is chosen.
    EXPECT_FALSE(question->nextButton()->isButtonEnabled());
    h.save("question");
    if (GetParam().width() > GetParam().height()) {
        // Side by side: the question's middle is level with the middle of its options and the Next button.
        const auto middleOf = [question](const QWidget *w) { return w->mapTo(question, w->rect().center()).y(); };
        // The answers' middle is the midpoint between the first option's top and the Next button's
        // bottom, in the question screen's coordinates. The question text's centre may lie at most
        // 12 px from it.
        const int answersMiddle = (question->options().first()->mapTo(question, QPoint(0, 0)).y() +
                                   question->nextButton()->mapTo(question, QPoint(0, question->nextButton()->height())).y()) /
                                  2;
        EXPECT_NEAR(middleOf(question->findChild<QWidget *>("quizQuestionText")), answersMiddle, 12);
    }

    // Three rounds to match `quizScreensStart(3)`, each choosing the second option and pressing
    // Next.
    for (int i = 0; i < 3; ++i) {
        question = h.find<QuizQuestionScreen>();
        ASSERT_EQ(question->options().size(), 4);
        h.click(question->options()[1]);
        EXPECT_EQ(question->selected(), 1);
        EXPECT_TRUE(question->nextButton()->isButtonEnabled());
        if (i == 0) {
            h.save("question-chosen");
            // A back request asks first; Stay keeps the question and the choice.
            EXPECT_EQ(h.router->navigator()->maybePop(), Navigator::PopAttempt::refused);
            ASSERT_TRUE(h.settleUntil([&] { return h.find<QWidget>("quizQuitDialog") != nullptr; }));
            h.save("quit-dialog");
            h.click(h.find<QWidget>("quizQuitStay"));
            ASSERT_TRUE(h.settleUntil([&] { return h.find<QWidget>("quizQuitDialog") == nullptr; }));
            EXPECT_EQ(question->selected(), 1);
            EXPECT_EQ(quizScreensFlow(h)->currentKey(), "quiz");
        }
        if (i == 2) {
            // Only the last question's button reads as a submit.
            EXPECT_EQ(question->nextButton()->labelText(), QStringLiteral("Submit Quiz  \u2713"));
            h.save("question-last");
        }
        h.click(question->nextButton()->face());
    }
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "loading"; }));
    h.save("loading");
    // Loading turns into results only after the results pause has passed on the fake clock.
    h.time->advance(CompetitionController::kResultsPause);
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "results"; }));
    h.save("results");
    // One answer request is sent per question.
    EXPECT_EQ(h.server.count("POST", "/quiz/attempt/att-7/answer"), 3);

    // The status is changed before leaving, so reopening the quiz shows the already-submitted
    // card.
    h.server.on("GET", "/quiz/status", FakeReply::json(200, QJsonObject{{"phase", "closed"}, {"reason", "alreadyAttempted"}}));
    auto *results = h.find<QuizResultsScreen>();
    h.click(results->backToHomeButton());
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h) == nullptr; }));
    EXPECT_EQ(h.time->activeTimers(), timersBefore);

    quizScreensOpenFromHome(h);
    EXPECT_EQ(h.find<QuizStatusCard>()->model().button, "Already Submitted");
    h.click(h.find<VantrelQuizHeaderDelegate>()->historyButton());
    ASSERT_TRUE(h.settleUntil([&] {
        auto *history = h.find<QuizHistoryScreen>();
        return history && history->cards().size() == 1;
    }));
    auto *history = h.find<QuizHistoryScreen>();
    h.click(history->cards().first()->card());
    // The card's expand animation is jumped to its end, so its rank can show without waiting.
    history->cards().first()->animation()->setCurrentTime(QuizHistoryCard::expandMs);
    // The rank "2" is the one the finish reply gave.
    ASSERT_TRUE(h.settleUntil([&] { return history->cards().first()->rankShown() == "2"; }));
    h.save("history");
}

TEST_P(QuizScreensTest, QuitLeavesForGoodAndAnOfflineEndShowsTheNotice)
{
    QuizScreenHarness h(GetParam());
    quizScreensServe(h.server);
    quizScreensOpenFromHome(h);
    h.click(h.find<QuizStatusCard>()->button());
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "quiz"; }));
    // The start reply's 600 s minus 545 s leaves 55 s, at which point the chip must report low
    // time.
    h.time->advance(545s); // 55 s left: the clock turns red
    FakeTime::flush();
    EXPECT_TRUE(h.find<QuizTimerChip>()->isLowTime());
    h.save("question-red-clock");
    // A back request on a question is refused and asks first. This time Quit is pressed.
    EXPECT_EQ(h.router->navigator()->maybePop(), Navigator::PopAttempt::refused);
    ASSERT_TRUE(h.settleUntil([&] { return h.find<QWidget>("quizQuitQuit") != nullptr; }));
    h.click(h.find<QWidget>("quizQuitQuit"));
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h) == nullptr; }));

    // Back on the quiz: the left attempt counts as used.
    quizScreensOpenFromHome(h);
    // The status reply here is still "open", so the used attempt is known without the server
    // reporting it.
    EXPECT_EQ(h.find<QuizStatusCard>()->model().button, "Already Submitted");
    h.router->navigator()->maybePop();
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h) == nullptr; }));

    // Another week, offline at the end.
    h.time->advance(7 * 24h);
    quizScreensOpenFromHome(h);
    h.click(h.find<QuizStatusCard>()->button());
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "quiz"; }));
    // Going offline after the quiz has started means the answers and the finish happen without a
    // network.
    h.network->online = false;
    for (int i = 0; i < 3; ++i) {
        auto *question = h.find<QuizQuestionScreen>();
        h.click(question->options()[0]);
        h.click(question->nextButton()->face());
    }
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "loading"; }));
    h.time->advance(CompetitionController::kResultsPause);
    // The offline end shows its own page in place of results.
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "offline"; }));
    h.save("offline");
    h.click(h.find<QuizOfflinePendingScreen>()->returnHomeButton());
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h) == nullptr; }));
}

TEST_P(QuizScreensTest, HomePicturesShowEachStatusCase)
{
    // Times in the status replies are set relative to the fake clock's now.
    const QDateTime now = FakeTime().now().toUTC();
    struct Case {
        const char *state;
        QJsonObject status;
        bool online;
        const char *title;
    };
    // The cases are: open with an hour to go; closed because the learner already attempted; not
    // open for 2 days 3 h 4 min; the grace period; and offline, where an "open" status still shows
    // the not-open title.
    const QList<Case> cases{
        {"home-open", QJsonObject{{"phase", "open"}, {"closeAt", now.addSecs(3600).toString(Qt::ISODate)}}, true,
         "Weekly Challenge is\nLive!"},
        {"home-done", QJsonObject{{"phase", "closed"}, {"reason", "alreadyAttempted"}}, true,
         "You've Completed This Week's Challenge!"},
        {"home-not-open-yet",
         QJsonObject{{"phase", "closed"},
                     {"nextWindowOpen", now.addSecs(2 * 86400 + 3 * 3600 + 240).toString(Qt::ISODate)},
                     {"closeAt", now.addSecs(2 * 86400 + 10 * 3600 + 240).toString(Qt::ISODate)}},
         true, "Competition Not Open Yet"},
        {"home-results-pending", QJsonObject{{"phase", "grace_period"}}, true, "Calculating Results..."},
        {"home-offline", QJsonObject{{"phase", "open"}}, false, "Competition Not Open Yet"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // Each case gets a fresh harness, so no state carries from one case to the next.
        QuizScreenHarness h(GetParam());
        quizScreensServe(h.server);
        h.server.on("GET", "/quiz/status", FakeReply::json(200, c.status));
        h.network->online = c.online;
        quizScreensOpenFromHome(h);
        h.time->advance(1s); // the countdown's first tick
        auto *card = h.find<QuizStatusCard>();
        EXPECT_EQ(card->model().title, QString::fromUtf8(c.title));
        // The card reads as what it says around its button, which stays a button when it is off this week.
        const QStringList offButtons = card->model().buttonEnabled ? QStringList() : QStringList{card->model().button};
        const QStringList faults = accessibleTreeFaults(&h.window, offButtons);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        // The status card in view, as a learner scrolls to it.
        auto *home = h.find<CompetitionHomeScreen>();
        // Zero margins scroll just far enough to bring the card into view.
        home->scrollArea()->ensureWidgetVisible(card, 0, 0);
        // A predicate that is already true skips the loop, so this runs a single settle.
        h.settleUntil([] { return true; });
        const QRect shown(card->mapTo(&h.window, QPoint(0, 0)), card->size());
        EXPECT_TRUE(h.window.rect().contains(shown)) << "the status card is in the picture";
        h.save(QString::fromLatin1(c.state));
        // The collapsed header where the page is long enough to scroll it shut (a tall window shows most of it).
        if (QString(c.state) == "home-open" && GetParam().width() > GetParam().height()) {
            QScrollBar *bar = home->scrollArea()->verticalScrollBar();
            bar->setValue(bar->maximum());
            h.settleUntil([] { return true; });
            // A header value `t` of 1 is what the test takes as fully collapsed.
            EXPECT_DOUBLE_EQ(h.find<VantrelQuizHeaderDelegate>()->values().t, 1) << "collapsed";
            h.save(QStringLiteral("home-collapsed"));
        }
    }
}

// Runs at one landscape size only and reaches the history page by pushing its route directly.
TEST(QuizHistoryScreenCards, AnOpenedCardStaysOpenWhenTheAttemptsTableChanges)
{
    QuizScreenHarness h(QSize(1280, 720));
    quizScreensServe(h.server);
    // Runs one SQL statement and names `quiz_attempts` as the table it writes.
    const auto write = [&h](const QString &sql) {
        runTask(h.database->run([sql](DbSession &s) { s.execute(sql, {}, {QStringLiteral("quiz_attempts")}); }));
    };
    write(QStringLiteral("INSERT INTO quiz_attempts (week_id, age_category, sync_status, total_questions, total_score, "
                         "correct_answers) VALUES ('2026-W08', 'beginner', 'synced', 8, 60, 6), "
                         "('2026-W09', 'beginner', 'synced', 8, 70, 7)"));
    h.router->push(QStringLiteral("/game/vantrel-quiz/history"));
    ASSERT_TRUE(h.settleUntil([&] {
        auto *history = h.find<QuizHistoryScreen>();
        return history && history->cards().size() == 2;
    }));
    // Finds a card by its accessible name "Week ID: " plus the week. It looks the card up afresh
    // on every call and returns null when none matches.
    const auto cardOf = [&h](const QString &week) -> QuizHistoryCard * {
        for (QuizHistoryCard *card : h.find<QuizHistoryScreen>()->cards())
            if (card->card()->accessibleName() == QStringLiteral("Week ID: ") + week)
                return card;
        return nullptr;
    };
    h.click(cardOf(QStringLiteral("2026-W08"))->card());
    ASSERT_TRUE(cardOf(QStringLiteral("2026-W08"))->isExpanded());

    // A sync's writes: the opened week's row changes, then a new week arrives (the list shows both once it has three).
    write(QStringLiteral("UPDATE quiz_attempts SET total_score = 65 WHERE week_id = '2026-W08'"));
    // A third week arrives, still pending sync and with no score yet.
    write(QStringLiteral("INSERT INTO quiz_attempts (week_id, age_category, sync_status, total_questions) "
                         "VALUES ('2026-W10', 'beginner', 'completed_pending_sync', 8)"));
    ASSERT_TRUE(h.settleUntil([&] { return h.find<QuizHistoryScreen>()->cards().size() == 3; }));
    // The opened week stays expanded after both its own row changing and the list growing, and the
    // other weeks stay closed.
    EXPECT_TRUE(cardOf(QStringLiteral("2026-W08"))->isExpanded());
    EXPECT_FALSE(cardOf(QStringLiteral("2026-W09"))->isExpanded());
    EXPECT_FALSE(cardOf(QStringLiteral("2026-W10"))->isExpanded());
}

// Names each instance by its window width, so the cases are named "1280" and "720".
INSTANTIATE_TEST_SUITE_P(Sizes, QuizScreensTest, ::testing::Values(QSize(1280, 720), QSize(720, 1280)),
                         [](const auto &info) { return std::to_string(info.param.width()); });

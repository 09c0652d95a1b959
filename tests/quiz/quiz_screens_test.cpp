/*
 * Drives the weekly quiz's screens end to end in a harness window against canned backend replies,
 * once at a landscape size and once at a portrait size. The helpers serve a three-question attempt
 * "att-7" with a 600 s limit and open the quiz from the home tab's card. Each test then clicks
 * through start, the questions, the quit dialog, results, history and the offline notice. After
 * every step it waits with settleUntil, and it advances the harness's fake clock for timed pauses.
 * Screens are located with h.find and QuizFlowScreen::currentKey, and h.save is called with a
 * stage name at each step.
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
#include "tests/quiz/quiz_screen_harness.h"
#include "tests/support/widget_test_helpers.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace std::chrono_literals;

// Builds a start reply with the given number of questions. Question i has id "q<i>", asks about i
// + 2, and always offers the same four options. For example, i = 1 gives id "q1" and text "What is
// 3 + 3?".
QJsonObject quizScreensStart(int questions)
{
    QJsonArray list;
    for (int i = 0; i < questions; ++i)
        list << QJsonObject{{"id", QStringLiteral("q%1").arg(i)},
                            {"text", QStringLiteral("What is %1 + %1?").arg(i + 2)},
                            {"options", QJsonArray{"3", "4", "5", "6"}}};
    // The attempt id must match the "att-7" paths served below. The 600 s duration is what the 545
    // s advance in the quit test leaves 55 s of.
    return QJsonObject{{"attemptId", "att-7"}, {"questions", list}, {"durationSeconds", 600}};
}

// Registers every route one pass through the quiz needs. The status reply says "open", so the home
// card offers a start until a test replaces that route.
void quizScreensServe(FakeHttpServer &server)
{
    server.on("GET", "/quiz/status", FakeReply::json(200, QJsonObject{{"phase", "open"}, {"closeAt", "2026-03-02T21:00:00"}}));
    server.on("POST", "/quiz/start", FakeReply::json(200, quizScreensStart(3)));
    // The answer and finish routes include the id given in the start reply. Answers for any other
    // attempt id would not match these routes.
    server.on("POST", "/quiz/attempt/att-7/answer", FakeReply::json(200, QJsonObject{}));
    // The total of 48 is baseScore 30 plus speedBonus 18, and rank 2 matches the leaderboard entry
    // for the current player.
    server.on("POST", "/quiz/attempt/att-7/finish",
              FakeReply::json(200, QJsonObject{{"totalScore", 48}, {"rank", 2}, {"correctAnswers", 3}, {"baseScore", 30},
                                               {"speedBonus", 18}}));
    // The same object appears both in topPlayers and as currentUser, so the two views of the
    // player agree on rank 2 and a score of 48.
    const QJsonObject me{{"rank", 2}, {"displayName", "Ada"}, {"school", "Brightwater"}, {"totalScore", 48},
                         {"isCurrentPlayer", true}};
    server.on("GET", "/quiz/leaderboard",
              FakeReply::json(200, QJsonObject{{"topPlayers", QJsonArray{QJsonObject{{"rank", 1}, {"displayName", "Ben"},
                                                                                      {"totalScore", 60}},
                                                                         me}},
                                               {"currentUser", me}}));
}

// Returns null once the flow screen is gone. Tests use this to detect that the quiz was left.
QuizFlowScreen *quizScreensFlow(QuizScreenHarness &h) { return h.find<QuizFlowScreen>(); }

// Opens the quiz from the home tab's card, as a person would.
void quizScreensOpenFromHome(QuizScreenHarness &h)
{
    // Waits until a visible widget carries the card's accessible name. Hidden copies are ignored.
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
            // Compares the card's centre against the window rect. A centre outside the window
            // means the card is scrolled out of view, where a click would miss, so the card is
            // activated instead.
            if (card && !h.window.rect().contains(centreIn(&h.window, w)))
                card->activate();
            else
                h.click(w);
            break;
        }
    // The status card shows a spinner while loading. Returning only after it stops means the
    // caller reads the final button text.
    ASSERT_TRUE(h.settleUntil([&] {
        auto *card = h.find<QuizStatusCard>();
        return card && !card->isSpinning();
    }));
}

} // namespace

// Parameterised on window size, so every flow runs at both sizes listed in the instantiation at
// the end of the file.
class QuizScreensTest : public ::testing::TestWithParam<QSize> {};

TEST_P(QuizScreensTest, HomeToResultsToHistoryByClicks)
{
    QuizScreenHarness h(GetParam());
    quizScreensServe(h.server);
    // Taken before the quiz opens, so the count can be compared after the flow closes to show that
    // no timer outlives it.
    const int timersBefore = h.time->activeTimers();
    quizScreensOpenFromHome(h);
    auto *card = h.find<QuizStatusCard>();
    EXPECT_EQ(card->model().button, "Start Challenge");
    h.save("home-open");
    auto *header = h.find<VantrelQuizHeaderDelegate>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->historyButton()->accessibleName(), "History");

    // The start button leads to the flow screen. The wait below holds until that screen's current
    // key is "quiz".
    h.click(card->button());
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "quiz"; }));
    auto *question = h.find<QuizQuestionScreen>();
    ASSERT_NE(question, nullptr);
    // The Next button stays disabled until an option is chosen.
    EXPECT_FALSE(question->nextButton()->isButtonEnabled());
    h.save("question");

    for (int i = 0; i < 3; ++i) {
        question = h.find<QuizQuestionScreen>();
        ASSERT_EQ(question->options().size(), 4);
        // Always picks option 1, so selected() must read 1 and Next must become enabled.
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
            // On the last of the three questions the Next label changes to the submit text.
            EXPECT_EQ(question->nextButton()->labelText(), QStringLiteral("Submit Quiz  \u2713"));
            h.save("question-last");
        }
        h.click(question->nextButton()->face());
    }
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "loading"; }));
    h.save("loading");
    // The loading step lasts kResultsPause on the fake clock, and results appear only after that
    // advance.
    h.time->advance(CompetitionController::kResultsPause);
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "results"; }));
    h.save("results");
    // There is one answer post per question, so three in total.
    EXPECT_EQ(h.server.count("POST", "/quiz/attempt/att-7/answer"), 3);

    // The status route is replaced before leaving, so reopening the quiz reads the closed,
    // already-attempted phase.
    h.server.on("GET", "/quiz/status", FakeReply::json(200, QJsonObject{{"phase", "closed"}, {"reason", "alreadyAttempted"}}));
    auto *results = h.find<QuizResultsScreen>();
    h.click(results->backToHomeButton());
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h) == nullptr; }));
    // Every timer started by the flow has stopped once the flow screen is gone.
    EXPECT_EQ(h.time->activeTimers(), timersBefore);

    quizScreensOpenFromHome(h);
    EXPECT_EQ(h.find<QuizStatusCard>()->model().button, "Already Submitted");
    h.save("home-done");
    h.click(h.find<VantrelQuizHeaderDelegate>()->historyButton());
    ASSERT_TRUE(h.settleUntil([&] {
        auto *history = h.find<QuizHistoryScreen>();
        return history && history->cards().size() == 1;
    }));
    auto *history = h.find<QuizHistoryScreen>();
    h.click(history->cards().first()->card());
    // Jumps the expand animation to its end so the rank can be read without waiting out the
    // animation in real time.
    history->cards().first()->animation()->setCurrentTime(QuizHistoryCard::expandMs);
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
    // The advance leaves 55 s of the 600 s limit, and flush lets timers due at that time fire
    // before the chip is checked.
    h.time->advance(545s); // 55 s left: the clock turns red
    FakeTime::flush();
    EXPECT_TRUE(h.find<QuizTimerChip>()->isLowTime());
    h.save("question-red-clock");
    // The back request is refused, and the quit dialog appears in its place.
    EXPECT_EQ(h.router->navigator()->maybePop(), Navigator::PopAttempt::refused);
    ASSERT_TRUE(h.settleUntil([&] { return h.find<QWidget>("quizQuitQuit") != nullptr; }));
    h.click(h.find<QWidget>("quizQuitQuit"));
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h) == nullptr; }));

    // Back on the quiz: the left attempt counts as used.
    quizScreensOpenFromHome(h);
    // The status route still answers "open", so this button text rests on the quit alone.
    EXPECT_EQ(h.find<QuizStatusCard>()->model().button, "Already Submitted");
    h.router->navigator()->maybePop();
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h) == nullptr; }));

    // Another week, offline at the end.
    h.time->advance(7 * 24h);
    quizScreensOpenFromHome(h);
    h.click(h.find<QuizStatusCard>()->button());
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "quiz"; }));
    // Set after the attempt has started, so start works and only the answers and finish meet the
    // offline state.
    h.network->online = false;
    for (int i = 0; i < 3; ++i) {
        auto *question = h.find<QuizQuestionScreen>();
        h.click(question->options()[0]);
        h.click(question->nextButton()->face());
    }
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "loading"; }));
    h.time->advance(CompetitionController::kResultsPause);
    // With the network off, the flow ends on the offline screen instead of results.
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h)->currentKey() == "offline"; }));
    h.save("offline");
    h.click(h.find<QuizOfflinePendingScreen>()->returnHomeButton());
    ASSERT_TRUE(h.settleUntil([&] { return quizScreensFlow(h) == nullptr; }));
}

// Runs at 1280×720 and 720×1280. Each instance is named by its width alone, "1280" or "720", which
// is unique for these two sizes.
INSTANTIATE_TEST_SUITE_P(Sizes, QuizScreensTest, ::testing::Values(QSize(1280, 720), QSize(720, 1280)),
                         [](const auto &info) { return std::to_string(info.param.width()); });

/*
 * Drives the quiz v2 play screen through QuizV2ScreenHarness, which provides a fake server, a
 * router, a fake clock and a window at a chosen size. Each test opens play with an attempt and
 * stubs the answer and finish paths. It then taps widgets, advances the fake clock, waits with
 * waitFor or settle, and checks the route, the server's request counts and the widgets' state.
 * Answers are posted as they are chosen, and a submit goes through a dialog to one finish request.
 * On success the results replace the play page; failures lead to a time-up banner, a page with no
 * attempt, or staying on the question.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_results_screen.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_next_button.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_option_tile.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_top_bar.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_nav_buttons.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_question_picture.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_question_view.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_review_list.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_time_up_banner.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "tests/vantrel_quiz/quiz_v2_screen_harness.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Harness = QuizV2ScreenHarness;

// Shorthand for the screen's current question view, which the tests reach into for options,
// pictures and buttons.
QuizV2QuestionView *questionOf(QuizV2PlayScreen *screen) { return screen->questionView(); }

// Modals are found by object name; a null result means that modal is not shown.
bool hasModal(const Harness &h, const char *name) { return h.find<QWidget>(QString::fromUtf8(name)) != nullptr; }

} // namespace

// Runs a full three-question attempt in landscape and in portrait, saving a picture of each step
// for both sizes.
TEST(QuizV2PlayScreen, PlaysToTheResultsWhichReplaceThePlayPage)
{
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        SCOPED_TRACE(size.width());
        Harness h(size);
        h.server.on("POST", Harness::finishPath, FakeReply::json(200, Harness::result()));
        QuizV2PlayScreen *screen = h.play(h.attempt());
        ASSERT_TRUE(screen);
        QuizV2QuestionView *view = questionOf(screen);
        EXPECT_EQ(screen->topBar()->values().questionNumber, 1);
        EXPECT_TRUE(view->navButtons()->previousButton()->isHidden()) << "no previous on the first question";
        ASSERT_TRUE(view->picture());
        // The first question's picture loads; the second's fails to load and shows as broken; the
        // third has none.
        ASSERT_TRUE(h.waitFor([&] { return view->picture()->look() == QuizV2QuestionPicture::Look::shown; }));
        h.save("quiz-v2-play", "picture");

        h.tap(view->options().at(1)->card());
        // Tapping an option posts its index at once, so the test waits for exactly one answer
        // request before checking the selection.
        ASSERT_TRUE(h.waitFor([&] { return h.server.count("POST", Harness::answerPath) == 1; }));
        EXPECT_TRUE(view->options().at(1)->isSelected());
        EXPECT_EQ(h.server.requests("POST", Harness::answerPath).first().json()["answerIndex"].toInt(), 1);
        h.save("quiz-v2-play", "chosen");

        // Keyboard: the next button takes Space like a click.
        view->nextButton()->face()->setFocus();
        QTest::keyClick(view->nextButton()->face(), Qt::Key_Space);
        h.settle();
        EXPECT_EQ(h.quiz()->state().currentQuestionIndex, 1);
        ASSERT_TRUE(view->picture());
        ASSERT_TRUE(h.waitFor([&] { return view->picture()->look() == QuizV2QuestionPicture::Look::broken; }));
        EXPECT_FALSE(view->navButtons()->previousButton()->isHidden());
        EXPECT_EQ(view->navButtons()->previousButton()->accessibleName(), QStringLiteral("Previous question"));
        h.save("quiz-v2-play", "broken");

        h.tap(view->nextButton()->face());
        h.settle();
        EXPECT_FALSE(view->picture()) << "no picture, text alone";
        // On the last question the next button carries the label for true, the one that leads to
        // submitting.
        EXPECT_EQ(view->nextButton()->labelText(), QuizNextButton::label(true));

        // A back request asks to submit instead of leaving; "Keep Reviewing" stays.
        h.router->navigator()->maybePop();
        h.settle();
        EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/quiz-v2/play"));
        ASSERT_TRUE(hasModal(h, "quizV2SubmitDialog"));
        h.save("quiz-v2-play", "dialog");
        // Dialog buttons are found by the object name quizV2Submit_ followed by their label.
        h.tap(h.find<QWidget>(QStringLiteral("quizV2Submit_Keep Reviewing")));
        h.settle();
        EXPECT_FALSE(hasModal(h, "quizV2SubmitDialog"));
        h.save("quiz-v2-play", "last");

        h.tap(view->nextButton()->face());
        h.settle();
        h.tap(h.find<QWidget>(QStringLiteral("quizV2Submit_Submit Now")));
        ASSERT_TRUE(h.waitFor([&] { return h.router->currentLocation() == QStringLiteral("/game/quiz-v2/results"); }));
        h.settle();
        EXPECT_FALSE(h.playScreen()) << "the results replace the play page";
        auto *results = h.window.findChild<QuizV2ResultsScreen *>();
        ASSERT_TRUE(results);
        ASSERT_TRUE(results->reviewList());
        EXPECT_EQ(results->reviewList()->cardCount(), 3);
        // The unanswered second card shows the correct answer and the explanation, while the
        // answered first card shows only the question and the chosen answer.
        EXPECT_EQ(results->reviewList()->cardTexts(1),
                  (QStringList{"2. What is 7 + 5?", "Your answer: Not answered", "Correct answer: 12", "Seven and five make twelve."}));
        EXPECT_EQ(results->reviewList()->cardTexts(0), (QStringList{"1. How many dots?", "Your answer: 3"}));
        EXPECT_EQ(h.server.count("POST", Harness::finishPath), 1);
        h.save("quiz-v2-results", "review");

        h.tap(results->backButton());
        ASSERT_TRUE(h.waitFor([&] { return h.router->currentLocation() == QStringLiteral("/game/quiz-v2"); }));
        // Matching the catalogue's timer count shows that the play screen stopped every timer it
        // started.
        EXPECT_EQ(h.context.time->activeTimers(), h.catalogTimers);
    }
}

// attempt(62) opened 100 ms late leaves 61.9 s, shown as 61. Two ticks bring it to 59, which turns
// on low time. The following 59 ticks reach 0.9 s, whose whole-second count of 0 starts the
// finish.
TEST(QuizV2PlayScreen, TheCountdownFinishesWithLessThanASecondLeftAndRetriesUnderOneKey)
{
    // At both sizes: the banners' pictures.
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        SCOPED_TRACE(size.width());
        Harness h(size);
        // The replies are used in order: four 503s and then a success, so the automatic tries fail
        // and only the manual retry succeeds.
        h.server.on("POST", Harness::finishPath,
                    QList<FakeReply>{FakeReply::error(503, "SERVICE_UNAVAILABLE", "down"), FakeReply::error(503, "SERVICE_UNAVAILABLE", "down"),
                                     FakeReply::error(503, "SERVICE_UNAVAILABLE", "down"), FakeReply::error(503, "SERVICE_UNAVAILABLE", "down"),
                                     FakeReply::json(200, Harness::result())});
        // Ticks fall 0.1 s after each whole second of the attempt.
        QuizV2PlayScreen *screen = h.playAfter(h.attempt(62), 100ms);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->remainingSeconds(), 61);
        EXPECT_FALSE(screen->topBar()->values().lowTime);
        h.context.time->advance(1s);
        EXPECT_EQ(screen->remainingSeconds(), 60);
        EXPECT_FALSE(screen->topBar()->values().lowTime) << "60 s is not low yet";
        h.context.time->advance(1s);
        EXPECT_EQ(screen->remainingSeconds(), 59);
        EXPECT_TRUE(screen->topBar()->values().lowTime);
        int lowest = screen->remainingSeconds();
        for (int i = 0; i < 59 && !screen->isFinishing(); ++i) {
            h.context.time->advance(1s);
            lowest = std::min(lowest, screen->remainingSeconds());
        }
        // 0.9 s left: the whole-second count is 0 and the time-up step runs.
        ASSERT_TRUE(screen->isFinishing());
        EXPECT_EQ(screen->remainingSeconds(), 0);
        // The shown count never went below zero on the way to the finish.
        EXPECT_GE(lowest, 0);
        EXPECT_FALSE(screen->isTicking());
        ASSERT_TRUE(screen->banner());
        EXPECT_EQ(screen->banner()->text(), QuizV2TimeUpBanner::submittingText());
        EXPECT_TRUE(questionOf(screen)->navButtons()->previousButton()->isHidden());
        EXPECT_FALSE(questionOf(screen)->nextButton()->isButtonEnabled());
        h.save("quiz-v2-play", "time-up");

        // The finish's own retries 1, 2 and 4 s apart, then the red banner.
        int calls = 0;
        // After finish call n, a retry timer of 1, 2 or 4 s is waiting; advancing by exactly that
        // wait fires the next call. One first call plus three retries makes four failures before
        // the red banner.
        for (const std::chrono::milliseconds wait : {1000ms, 2000ms, 4000ms}) {
            ++calls;
            ASSERT_TRUE(h.waitFor([&] { return h.server.count("POST", Harness::finishPath) == calls && h.context.time->hasActiveTimer(wait); }));
            h.context.time->advance(wait);
        }
        ASSERT_TRUE(h.waitFor([&] { return screen->finishFailed(); }));
        EXPECT_EQ(h.server.count("POST", Harness::finishPath), 4);
        EXPECT_EQ(screen->banner()->text(), QuizV2TimeUpBanner::failedText());
        EXPECT_FALSE(screen->banner()->retryButton()->isHidden());
        h.save("quiz-v2-play", "time-up-failed");

        // The banner's retry sends the fifth finish, which gets the success reply and opens the
        // results.
        h.tap(screen->banner()->retryButton());
        ASSERT_TRUE(h.waitFor([&] { return h.router->currentLocation() == QStringLiteral("/game/quiz-v2/results"); }));
        const QList<RecordedRequest> finishes = h.server.requests("POST", Harness::finishPath);
        ASSERT_EQ(finishes.size(), 5);
        // All five finish requests carry the same non-empty idempotency key, so the backend can
        // see them as one submission.
        for (const RecordedRequest &r : finishes)
            EXPECT_EQ(r.header("X-Idempotency-Key"), finishes.first().header("X-Idempotency-Key"));
        EXPECT_FALSE(finishes.first().header("X-Idempotency-Key").isEmpty());
    }
}

// An answer rejected with QUIZ_ATTEMPT_EXPIRED starts the finish at once, even with about 600 s
// left on the local clock. Because the finish never gets a reply, the screen stays finishing.
// Confirming the still-open dialog afterwards must close it without sending a second finish.
TEST(QuizV2PlayScreen, TheBackendsTimeUpFinishesAtOnceAndAnOpenDialogAddsNoFinish)
{
    Harness h;
    h.server.on("POST", Harness::answerPath, FakeReply::error(409, "QUIZ_ATTEMPT_EXPIRED", "over"));
    h.server.on("POST", Harness::finishPath, FakeReply::neverAnswer());
    QuizV2PlayScreen *screen = h.play(h.attempt());
    ASSERT_TRUE(screen);
    h.context.time->advance(100ms);
    screen->requestSubmit();
    h.settle();
    ASSERT_TRUE(hasModal(h, "quizV2SubmitDialog"));
    // Selecting goes through (the dialog is no barrier for the controller), and the backend says the time is over.
    h.quiz()->selectAnswer(0);
    ASSERT_TRUE(h.waitFor([&] { return h.server.count("POST", Harness::finishPath) == 1; }));
    EXPECT_TRUE(screen->isFinishing());
    EXPECT_GT(screen->remainingSeconds(), 500) << "the local clock still had time";

    h.tap(h.find<QWidget>(QStringLiteral("quizV2Submit_Submit Now")));
    h.settle();
    h.context.time->advance(2s);
    h.settle();
    EXPECT_EQ(h.server.count("POST", Harness::finishPath), 1);
    EXPECT_FALSE(hasModal(h, "quizV2SubmitDialog"));
}

// QUIZ_ALREADY_SUBMITTED ends the attempt either way. After the learner's own submit it shows the
// page for no attempt on the play route, and after a time-up it goes straight back to the
// catalogue.
TEST(QuizV2PlayScreen, AlreadySubmittedLeadsBackToTheCatalogue)
{
    struct Case {
        const char *name;
        bool timeUp;
    };
    for (const Case c : {Case{"own submit", false}, Case{"time-up", true}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.server.on("POST", Harness::finishPath, FakeReply::error(409, "QUIZ_ALREADY_SUBMITTED", "done"));
        QuizV2PlayScreen *screen = h.play(h.attempt(c.timeUp ? 3 : 600));
        ASSERT_TRUE(screen);
        if (c.timeUp) {
            // Four one-second ticks run past the 3 s attempt, so the time-up finish fires without
            // any tap.
            for (int i = 0; i < 4; ++i)
                h.context.time->advance(1s);
            ASSERT_TRUE(h.waitFor([&] { return h.router->currentLocation() == QStringLiteral("/game/quiz-v2"); }));
            EXPECT_FALSE(h.playScreen());
            continue;
        }
        screen->requestSubmit();
        h.settle();
        h.tap(h.find<QWidget>(QStringLiteral("quizV2Submit_Submit Now")));
        ASSERT_TRUE(h.waitFor([&] { return screen->showsNoAttempt(); }));
        EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/quiz-v2/play"));
        h.save("quiz-v2-play", "no-attempt");
        h.tap(screen->returnButton());
        ASSERT_TRUE(h.waitFor([&] { return h.router->currentLocation() == QStringLiteral("/game/quiz-v2"); }));
        EXPECT_EQ(h.context.time->activeTimers(), h.catalogTimers);
    }
}

// A rejected own submit ends the submitting state with an error code. The learner stays on the
// third question with navigation enabled and no time-up banner.
TEST(QuizV2PlayScreen, AFailedOwnSubmitStaysOnTheQuestion)
{
    Harness h;
    h.server.on("POST", Harness::finishPath, FakeReply::error(400, "VALIDATION_ERROR", "bad"));
    QuizV2PlayScreen *screen = h.play(h.attempt());
    ASSERT_TRUE(screen);
    // The index 2 is the third question, so the previous button must still be visible after the
    // failure.
    h.quiz()->goToQuestion(2);
    screen->requestSubmit();
    h.settle();
    h.tap(h.find<QWidget>(QStringLiteral("quizV2Submit_Submit Now")));
    ASSERT_TRUE(h.waitFor([&] { return !h.quiz()->state().isSubmittingFinish && h.quiz()->state().errorCode; }));
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/quiz-v2/play"));
    EXPECT_FALSE(screen->showsNoAttempt());
    EXPECT_FALSE(screen->banner()) << "no time-up banner for the learner's own submit";
    EXPECT_TRUE(questionOf(screen)->nextButton()->isButtonEnabled());
    EXPECT_FALSE(questionOf(screen)->navButtons()->previousButton()->isHidden());
}

// Opening the play route with no attempt shows the page for no attempt and starts no countdown, in
// both window sizes.
TEST(QuizV2PlayScreen, WithoutAnAttemptShowsItsPageAtBothSizes)
{
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        Harness h(size);
        h.openCatalog();
        h.router->push(QStringLiteral("/game/quiz-v2/play"));
        h.settle();
        QuizV2PlayScreen *screen = h.playScreen();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->showsNoAttempt());
        EXPECT_FALSE(screen->isTicking());
        EXPECT_EQ(screen->returnButton()->accessibleName(), QStringLiteral("Return to Catalog"));
        h.save("quiz-v2-play", "no-attempt");
        // With no attempt a back request simply leaves.
        h.router->navigator()->maybePop();
        ASSERT_TRUE(h.waitFor([&] { return h.router->currentLocation() == QStringLiteral("/game/quiz-v2"); }));
    }
}

// Only http and https addresses that have a host are allowed, whatever the case of the scheme.
// Local files, resource paths, inline data, other schemes, addresses without a host, relative
// paths and empty text are all refused.
TEST(QuizV2QuestionPicture, OnlyWebAddressesAreFetched)
{
    struct Case {
        const char *address;
        bool allowed;
    };
    const QList<Case> cases{
        {"https://pictures.example/q1.png", true},
        {"http://127.0.0.1:8000/quiz-pictures/dots.png", true},
        {"HTTPS://pictures.example/q1.png", true},
        {"file:///etc/passwd", false},
        {"qrc:/assets/images/logo.png", false},
        {"data:image/png;base64,iVBORw0KGgo=", false},
        {"ftp://pictures.example/q1.png", false},
        {"https:///no-host.png", false},
        {"pictures/q1.png", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuizV2QuestionPicture::isAllowed(QString::fromUtf8(c.address)), c.allowed) << c.address;
}

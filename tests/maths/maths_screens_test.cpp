/*
 * Walks the maths pages through one full solo run, once in landscape and once in portrait. It
 * saves a screenshot of the hub, the difficulty selector, the countdown, the hints, right and
 * wrong feedback, the forfeit dialog and the results. Time moves only on the harness's fake clock.
 * settleUntil covers waits that depend on database replies.
 */
#include "app/features/games/maths_challenge/presentation/screens/maths_home_screen.h"
#include "app/features/games/maths_challenge/presentation/screens/results_screen.h"
#include "app/features/games/maths_challenge/presentation/screens/solo_question_screen.h"
#include "app/features/games/maths_challenge/presentation/widgets/hint_system_card.h"
#include "app/features/games/maths_challenge/presentation/widgets/math_answer_button.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_answer_grid.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_selector_modal.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_tile.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_game_modes_grid.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_rules_scroll.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "tests/maths/maths_screen_harness.h"

using namespace std::chrono_literals;

namespace {

// Route names under which save() files the screenshots.
const QString kHub = QStringLiteral("game-maths-challenge");
const QString kSolo = QStringLiteral("game-maths-challenge-solo");

// Null when the top screen is not the solo question screen, which the ASSERT after it checks.
SoloQuestionScreen *soloScreen(MathsScreenHarness &h) { return qobject_cast<SoloQuestionScreen *>(h.topScreen()); }

// Returns the first button whose answer does or does not match the correct one, or null if there
// is none.
MathAnswerButton *optionButton(SoloQuestionScreen *s, bool right)
{
    const QString correct = s->shownState().currentProblem->correctAnswer;
    for (MathAnswerButton *b : s->answerGrid()->buttons())
        if ((b->answer() == correct) == right)
            return b;
    return nullptr;
}

} // namespace

TEST(MathsScreens, WalkThrough)
{
    for (QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        // A fresh harness per size, so each orientation starts on an empty database and its own
        // fake clock.
        MathsScreenHarness h(size);
        h.router->push(QStringLiteral("/game/maths-challenge"));
        ASSERT_TRUE(settleUntil([&] { return qobject_cast<MathsHomeScreen *>(h.topScreen()) != nullptr; }));
        h.finishTransition();
        auto *hub = qobject_cast<MathsHomeScreen *>(h.topScreen());
        auto *unroll = hub->rulesScroll()->animation();
        // Jumps the rules scroll's unroll animation to its end so the hub shot shows it fully
        // open.
        unroll->setCurrentTime(unroll->totalDuration());
        h.save(kHub, QStringLiteral("hub"));
        h.click(hub->modesGrid()->soloTile());
        h.advance(500ms);
        h.save(kHub, QStringLiteral("selector"));
        auto *selector = h.find<MathsDifficultySelectorModal>();
        ASSERT_TRUE(selector);
        MathsDifficultyTile *hard = nullptr;
        // If several tiles have the hard tier, the last one wins.
        for (auto *t : selector->tiles())
            if (t->tier() == QuestionTier::hard)
                hard = t;
        ASSERT_TRUE(hard);
        h.click(hard);
        FakeTime::flush();
        SoloQuestionScreen *solo = soloScreen(h);
        ASSERT_TRUE(solo);
        ASSERT_TRUE(settleUntil([&] { return solo->shownState().state == SoloGameState::countdown; }));
        h.advance(200ms);
        // 200 ms into the countdown for the shot. The two 3000 ms steps then run out the countdown
        // and move well into the first question's clock.
        h.save(kSolo, QStringLiteral("countdown")); h.advance(3000ms);
        h.advance(3000ms);
        // The floating button opens the hint card, and the second click reveals the next hint.
        h.click(solo->hintCard()->floatingButton());
        h.click(solo->hintCard()->nextHintButton());
        h.advance(500ms);
        h.save(kSolo, QStringLiteral("playing-hints"));
        h.click(optionButton(solo, true));
        h.advance(300ms);
        h.save(kSolo, QStringLiteral("feedback-right"));
        // 300 + 1000 ms outlasts the pause after a right answer. The wrong answer below gets 200 +
        // 2000 ms.
        h.advance(1000ms);
        h.click(optionButton(solo, false));
        h.advance(200ms);
        h.save(kSolo, QStringLiteral("feedback-wrong"));
        h.advance(2000ms);
        // Back opens the forfeit confirmation. Removing the modal afterwards dismisses it without
        // confirming, so the run goes on.
        solo->backButton()->activate();
        h.advance(100ms);
        h.save(kSolo, QStringLiteral("forfeit"));
        ContextExtensions::removeModal();
        // Two questions are already answered, so eight more right answers finish the run.
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(settleUntil([&] { return solo->shownState().state == SoloGameState::playing; }));
            h.click(optionButton(solo, true));
            if (i == 7)
                ASSERT_TRUE(settleUntil([&] { return h.network->checks == 1; })) << "the run was saved";
            h.advance(1000ms);
        }
        ASSERT_TRUE(settleUntil([&] { return solo->shownState().state == SoloGameState::results; }));
        h.advance(2000ms);
        h.save(kSolo, QStringLiteral("results"));
    }
}

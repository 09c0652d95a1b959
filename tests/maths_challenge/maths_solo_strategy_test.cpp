/*
 * Tests MathsSoloStrategy as a pure state machine. onAction and onTick take a SoloGameData and
 * return a new one, and the tests compare whole states. Most states come from playing(), built
 * through copyWith with one fixed problem whose right answer is "4". answer() submits a pick.
 * next() sends a transition and, unless the run has reached results, loads a fresh problem without
 * a countdown, so a run can be replayed one answer at a time.
 */
#include "app/features/games/maths_challenge/domain/strategies/maths_solo_strategy.h"

#include <gtest/gtest.h>

namespace {

// One const instance serves every test. The tests therefore rely on the strategy carrying nothing
// from one call to the next.
const MathsSoloStrategy kRules;

MathProblem problem(const QString &id = "p")
{
    // "4" is among the options and is the right answer, so "5" is the wrong pick used below. The
    // three hint strings match the three-hint ceiling tested further down.
    return MathProblem{id, "2 + 2 = ?", {"4", "5", "3", "6"}, "4", {"a", "b", "c"}, 2};
}

SoloGameData playing(int xp = 20, int hintLevel = 0)
{
    // Only the fields named here differ from a default SoloGameData. XP lives inside stats, so it
    // is set through a nested copyWith.
    return SoloGameData{}.copyWith({.state = SoloGameState::playing,
                                    .currentProblem = problem(),
                                    .stats = SessionStats{}.copyWith({.totalXP = xp}),
                                    .activeHintLevel = hintLevel});
}

SoloGameData answer(const SoloGameData &s, const QString &text, SubmissionType type = SubmissionType::answer)
{
    // The 1200 passed here comes back as the fourth field of the recorded AttemptResult.
    return kRules.onAction(s, SoloSubmitAction{text, type, 1200});
}

SoloGameData next(const SoloGameData &s)
{
    // The transition alone does not bring the next problem. When the run goes on, a load action
    // with id = the new index and no countdown (false) puts the state back to playing.
    const auto moved = kRules.onAction(s, SoloTransitionAction{});
    if (moved.state == SoloGameState::results)
        return moved;
    return kRules.onAction(moved, SoloProblemLoadedAction{problem(QString::number(moved.currentProblemIndex)), false});
}

} // namespace

TEST(MathsSoloStrategyTest, ProblemLoadedOpensCountdownOrPlay)
{
    // Each field of base is set away from the value a load gives, so the expectations show which
    // fields are reset and which are kept. timeRemaining goes back to 30, the hint level to 0 and
    // the pick is cleared. currentProblemIndex stays 3 in both cases, and countdownTimer becomes 3
    // only when the flag is true.
    const auto base = playing().copyWith({.timeRemaining = 4,
                                          .countdownTimer = 1,
                                          .currentProblemIndex = 3,
                                          .activeHintLevel = 2,
                                          .selectedAnswer = std::optional<QString>("5")});
    const auto first = kRules.onAction(base, SoloProblemLoadedAction{problem("n"), true});
    EXPECT_EQ(first, base.copyWith({.state = SoloGameState::countdown,
                                    .currentProblem = problem("n"),
                                    .timeRemaining = 30,
                                    .countdownTimer = 3,
                                    .activeHintLevel = 0,
                                    .selectedAnswer = std::optional<QString>{}}));
    const auto later = kRules.onAction(base, SoloProblemLoadedAction{problem("n"), false});
    EXPECT_EQ(later, base.copyWith({.state = SoloGameState::playing,
                                    .currentProblem = problem("n"),
                                    .timeRemaining = 30,
                                    .activeHintLevel = 0,
                                    .selectedAnswer = std::optional<QString>{}}));
}

TEST(MathsSoloStrategyTest, HintsCostTwoUpToThreeOnlyWhilePlaying)
{
    struct Case {
        SoloGameData state;
        int xp;
        int level;
        const char *why;
    };
    // Each hint costs 2 XP, XP floors at 0, and the level caps at 3. Requests outside playing do
    // nothing. With 10,000,004 XP, the result stays at the 9,999,999 ceiling.
    const Case cases[] = {
        {playing(20, 0), 18, 1, "granted"},
        {playing(1, 0), 0, 1, "1 point leaves 0"},
        {playing(0, 2), 0, 3, "at 0 stays 0, level still rises"},
        {playing(20, 3), 20, 3, "a fourth request changes nothing"},
        {playing(20).copyWith({.state = SoloGameState::countdown}), 20, 0, "countdown"},
        {playing(20).copyWith({.state = SoloGameState::feedback}), 20, 0, "feedback"},
        {playing(9'999'999 + 5), 9'999'999, 1, "clamped to the ceiling"},
    };
    for (const auto &c : cases) {
        const auto after = kRules.onAction(c.state, SoloHintAction{});
        EXPECT_EQ(after.stats.totalXP, c.xp) << c.why;
        EXPECT_EQ(after.activeHintLevel, c.level) << c.why;
    }
}

TEST(MathsSoloStrategyTest, SubmissionsScoreOncePerProblem)
{
    struct Case {
        QString text;
        SubmissionType type;
        bool correct;
        int xp;
    };
    // A right answer adds 10 (20 to 30) and a wrong one adds nothing. A timeout is never counted
    // correct, even with the right text.
    const Case cases[] = {
        {"4", SubmissionType::answer, true, 30},
        {"5", SubmissionType::answer, false, 20},
        {"4", SubmissionType::timeout, false, 20}, // a time-out never counts, whatever its text
        {"", SubmissionType::timeout, false, 20},
    };
    for (const auto &c : cases) {
        const auto after = answer(playing(20, 2), c.text, c.type);
        EXPECT_EQ(after.state, SoloGameState::feedback);
        EXPECT_EQ(after.selectedAnswer, c.text);
        EXPECT_EQ(after.stats.totalXP, c.xp);
        EXPECT_EQ(after.stats.totalProblems, 1);
        // The attempt records the problem id, the text as given, the verdict, the 1200 time, the
        // hint level in force (2) and the submission type.
        EXPECT_EQ(after.stats.attempts,
                  (QList<AttemptResult>{AttemptResult{"p", c.text, c.correct, 1200, 2, c.type}}));
        // A second submission (double tap, or a time-out racing an answer) changes nothing.
        EXPECT_EQ(answer(after, "4"), after);
        // Even forced back to playing, the same problem is not scored twice. The guard is per
        // problem, not only the feedback state.
        EXPECT_EQ(answer(after.copyWith({.state = SoloGameState::playing}), "4").stats.totalProblems, 1);
    }
    const auto countdown = playing().copyWith({.state = SoloGameState::countdown});
    // Submissions during the countdown are ignored outright.
    EXPECT_EQ(answer(countdown, "4"), countdown);
}

TEST(MathsSoloStrategyTest, StreaksAndTheTenthAnswerEndTheRun)
{
    // Trace: four, four, four gives a streak of 3. The "5" resets it, and two more fours make 2.
    // Best is 3, correct is 5, and six transitions leave the index at 6.
    auto s = playing(0);
    const char *answers[] = {"4", "4", "4", "5", "4", "4"};
    for (const char *a : answers)
        s = next(answer(s, a));
    EXPECT_EQ(s.stats.currentStreak, 2);
    EXPECT_EQ(s.stats.bestStreak, 3);
    EXPECT_EQ(s.stats.correctCount, 5);
    EXPECT_EQ(s.currentProblemIndex, 6);

    // Three more fours make nine answers and a streak of 5. The tenth answer below brings
    // totalProblems to 10 and the streak to 6.
    for (int i = 0; i < 3; ++i)
        s = next(answer(s, "4"));
    s = answer(s, "4");
    ASSERT_EQ(s.stats.totalProblems, 9 + 1);
    // With totalProblems forced to 9, a transition advances the index to 10 but stays in feedback,
    // waiting for a load. The run's end follows totalProblems, not the index.
    const auto afterNinth = kRules.onAction(s.copyWith({.stats = s.stats.copyWith({.totalProblems = 9})}),
                                            SoloTransitionAction{});
    EXPECT_EQ(afterNinth.state, SoloGameState::feedback);
    EXPECT_EQ(afterNinth.currentProblemIndex, 10);
    // At ten answered, the transition goes to results and the index is not advanced.
    const auto end = kRules.onAction(s, SoloTransitionAction{});
    EXPECT_EQ(end.state, SoloGameState::results);
    EXPECT_EQ(end.currentProblemIndex, 9);
    EXPECT_EQ(end.stats.bestStreak, 6);
}

TEST(MathsSoloStrategyTest, TicksCountTheCountdownAndTheClock)
{
    struct Case {
        SoloGameData state;
        SoloGameData expected;
    };
    // Countdown 2 ticks to 1. At 1 the next tick starts play, leaving countdownTimer at 1. The
    // clock stops at 0 and does not go negative. Feedback and a default state are left unchanged.
    const auto countdown = playing().copyWith({.state = SoloGameState::countdown, .countdownTimer = 2});
    const auto one = countdown.copyWith({.countdownTimer = 1});
    const auto clock = playing().copyWith({.timeRemaining = 1});
    const auto zero = playing().copyWith({.timeRemaining = 0});
    const auto feedback = playing().copyWith({.state = SoloGameState::feedback});
    const Case cases[] = {
        {countdown, one},
        {one, one.copyWith({.state = SoloGameState::playing})},
        {clock, zero},
        {zero, zero},
        {feedback, feedback},
        {SoloGameData{}, SoloGameData{}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kRules.onTick(c.state, 987), c.expected) << c.state.toText().toStdString();
}

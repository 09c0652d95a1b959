/*
 * Applies the solo run's rules as pure functions: each action or tick takes a SoloGameData and
 * returns a changed copy. A problem is loaded, hinted and answered once, which moves play to
 * feedback. A transition then either ends the run in results after the tenth answer or only moves
 * the index, so another load must follow before play resumes.
 */
#include "app/features/games/maths_challenge/domain/strategies/maths_solo_strategy.h"

#include <algorithm>

namespace {

SoloGameData loaded(const SoloGameData &state, const SoloProblemLoadedAction &action)
{
    // Every load resets the per-problem fields: 30 seconds, no hints and no selected answer, which
    // lets submit act again.
    SoloGameData::Changes changes{.currentProblem = action.problem,
                                  .timeRemaining = MathsSoloStrategy::secondsPerProblem,
                                  .activeHintLevel = 0,
                                  .selectedAnswer = std::optional<QString>{}};
    // Only the first problem waits on the countdown; later ones start playing at once.
    if (action.isFirst) {
        changes.state = SoloGameState::countdown;
        changes.countdownTimer = MathsSoloStrategy::countdownStart;
    } else {
        changes.state = SoloGameState::playing;
    }
    return state.copyWith(changes);
}

SoloGameData hint(const SoloGameData &state)
{
    if (state.state != SoloGameState::playing || state.activeHintLevel >= MathsSoloStrategy::maxHints)
        return state;
    // Each hint costs hintCost XP, kept between 0 and maxTotalXp: with 1 XP a hint leaves 0, not
    // -1.
    const int xp = std::clamp(state.stats.totalXP - MathsSoloStrategy::hintCost, 0, MathsSoloStrategy::maxTotalXp);
    return state.copyWith({.stats = state.stats.copyWith({.totalXP = xp}),
                           .activeHintLevel = state.activeHintLevel + 1});
}

SoloGameData submit(const SoloGameData &state, const SoloSubmitAction &action)
{
    // One submit per problem: once selectedAnswer is set, another submit returns the state
    // unchanged until the next load clears it.
    if (state.state != SoloGameState::playing || state.selectedAnswer.has_value())
        return state;
    const bool isCorrect = action.submissionType == SubmissionType::answer && state.currentProblem &&
                           action.answer == state.currentProblem->correctAnswer;
    const AttemptResult attempt{state.currentProblem ? state.currentProblem->id : QString(),
                                action.answer,
                                isCorrect,
                                action.timeMs,
                                state.activeHintLevel,
                                action.submissionType};
    const auto &old = state.stats;
    // Example: a streak of 2 and a right answer gives 3 and a best of at least 3; a wrong one
    // resets the streak to 0 and keeps the best.
    const int streak = isCorrect ? old.currentStreak + 1 : 0;
    auto attempts = old.attempts;
    attempts.append(attempt);
    const SessionStats stats{old.totalXP + (isCorrect ? MathsSoloStrategy::pointsPerCorrect : 0),
                             old.correctCount + (isCorrect ? 1 : 0),
                             old.totalProblems + 1,
                             std::max(old.bestStreak, streak),
                             streak,
                             attempts};
    return state.copyWith(
        {.state = SoloGameState::feedback, .stats = stats, .selectedAnswer = std::optional<QString>(action.answer)});
}

SoloGameData transition(const SoloGameData &state)
{
    // totalProblems counts submits, so the transition after the tenth ends the run; before that
    // the state stays in feedback.
    if (state.stats.totalProblems >= MathsSoloStrategy::problemsPerRun)
        return state.copyWith({.state = SoloGameState::results});
    return state.copyWith({.currentProblemIndex = state.currentProblemIndex + 1});
}

} // namespace

SoloGameData MathsSoloStrategy::onAction(const SoloGameData &state, const SoloAction &action) const
{
    return std::visit(Overloaded{[&](const SoloProblemLoadedAction &a) { return loaded(state, a); },
                                 [&](const SoloSubmitAction &a) { return submit(state, a); },
                                 [&](const SoloHintAction &) { return hint(state); },
                                 [&](const SoloTransitionAction &) { return transition(state); }},
                      action);
}

SoloGameData MathsSoloStrategy::onTick(const SoloGameData &state, std::int64_t) const
{
    switch (state.state) {
    case SoloGameState::countdown:
        // From countdownStart of 3, ticks show 2, then 1, and the third tick starts play.
        if (state.countdownTimer <= 1)
            return state.copyWith({.state = SoloGameState::playing});
        return state.copyWith({.countdownTimer = state.countdownTimer - 1});
    case SoloGameState::playing:
        // Seconds stop at 0 and nothing else happens here, so a time-out has to come in as a
        // submit.
        if (state.timeRemaining >= 1)
            return state.copyWith({.timeRemaining = state.timeRemaining - 1});
        return state;
    default: return state;
    }
}

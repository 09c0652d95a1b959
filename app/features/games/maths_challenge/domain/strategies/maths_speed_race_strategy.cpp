/*
 * Turns the server's race events and local second ticks into new RaceGameData copies. onAction
 * unwraps its single action kind and hands the event to speedRaceApply, which picks one rule per
 * event type. onTick only counts down the start countdown and the breather. The match timer,
 * positions and winner come from the server. Answer results and round starts install a problem and
 * clear the answer and hints.
 */
#include "app/features/games/maths_challenge/domain/strategies/maths_speed_race_strategy.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/json_fields.h"

namespace {

// The "nextProblem" of an event's data: none when missing or null; throws when it is not an object that reads.
std::optional<MathProblem> speedRaceNextProblem(const QJsonObject &data)
{
    const QJsonValue value = data.value(QStringLiteral("nextProblem"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isObject())
        throw JsonTypeException(QStringLiteral("nextProblem is not an object"));
    return mathProblemFromJson(value.toObject());
}

RaceGameData speedRaceApply(const RaceGameData &state, const SpeedRaceEvent &event)
{
    return std::visit(
        Overloaded{
            [&](const RoundTimerTickEvent &e) { return state.copyWith({.matchTimer = e.secondsLeft}); },
            [&](const PlayerPositionsEvent &e) {
                // Any key other than "p1" reads as player two: with "p2" the state takes e.p2 as
                // its own position and e.p1 as the opponent's.
                const bool first = state.myPlayerKey == QStringLiteral("p1");
                return state.copyWith({.playerPosition = first ? e.p1 : e.p2, .opponentPosition = first ? e.p2 : e.p1});
            },
            [&](const AnswerResultEvent &e) {
                // A late answer result is dropped once the round has ended or the match is
                // decided.
                if (state.status == RaceStatus::breather || state.status == RaceStatus::results)
                    return state;
                const std::optional<MathProblem> next = speedRaceNextProblem(e.data);
                // Without a next problem nothing changes, so a selected answer stays set.
                if (!next)
                    return state;
                return state.copyWith({.status = RaceStatus::playing,
                                       .currentProblem = next,
                                       .selectedAnswer = std::optional<QString>{},
                                       .activeHintLevel = 0});
            },
            [&](const RoundEndedEvent &) {
                // The breather always restarts from breatherSeconds, 5, whatever the timer held.
                return state.copyWith(
                    {.status = RaceStatus::breather, .breatherTimer = MathsSpeedRaceStrategy::breatherSeconds});
            },
            [&](const NextRoundStartedEvent &e) {
                std::optional<MathProblem> problem = state.currentProblem;
                // Without an object under "nextProblem" the new round keeps the previous problem.
                if (MathsSpeedRaceStrategy::carriesRoundProblem(e))
                    problem = mathProblemFromJson(e.data.value(QStringLiteral("nextProblem")).toObject());
                return state.copyWith({.status = RaceStatus::playing,
                                       .currentRound = state.currentRound + 1,
                                       .currentProblem = problem,
                                       .selectedAnswer = std::optional<QString>{},
                                       .activeHintLevel = 0});
            },
            [&](const MatchResultsEvent &e) {
                return state.copyWith({.status = RaceStatus::results,
                                       .matchWinnerId = json_fields::optionalText(e.data, QStringLiteral("winnerId"))});
            }},
        event);
}

} // namespace

RaceGameData MathsSpeedRaceStrategy::onAction(const RaceGameData &state, const RaceAction &action) const
{
    return std::visit(Overloaded{[&](const RaceWebSocketEventAction &a) { return speedRaceApply(state, a.event); }},
                      action);
}

bool MathsSpeedRaceStrategy::carriesRoundProblem(const NextRoundStartedEvent &event)
{
    // Any object counts, even an empty one; mathProblemFromJson then reads its fields.
    return event.data.value(QStringLiteral("nextProblem")).isObject();
}

RaceGameData MathsSpeedRaceStrategy::onTick(const RaceGameData &state, std::int64_t) const
{
    switch (state.status) {
    // In playing and every other status ticks change nothing: the match timer comes only from
    // RoundTimerTickEvent.
    case RaceStatus::countdown:
        if (state.countdownTimer <= 1)
            return state.copyWith({.status = RaceStatus::playing});
        return state.copyWith({.countdownTimer = state.countdownTimer - 1});
    case RaceStatus::breather:
        // The breather stops at 0 and then returns the state unchanged, which the controller's
        // breather timer takes as its signal to stop.
        if (state.breatherTimer <= 0)
            return state;
        return state.copyWith({.breatherTimer = state.breatherTimer - 1});
    default:
        return state;
    }
}

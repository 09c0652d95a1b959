/*
 * Applies the duel's rules as pure functions that return a new NinjaMultiplayerData. Local changes
 * and relayed events both go through onAction, which copies an event's score, combo and lives into
 * the matching tally. withLocalChange and withRelayed then add the hit and miss counts on top of
 * that. onTick steps the countdown and drains the match timer. The static helpers decide when
 * lives end the duel and which clock a resume goes on with.
 */
#include "app/features/games/raduza_dired/domain/strategies/ninja_multiplayer_strategy.h"

#include <algorithm>
#include <cmath>

namespace {

// Only score, combo and lives are passed to copyWith, so counts, power-ups and the id stay as the
// tally had them.
PlayerGameState withEventFigures(const PlayerGameState &tally, const MultiplayerGameEvent &event)
{
    const MultiplayerEventFields &f = eventFields(event);
    return tally.copyWith(
        {.score = f.currentScore, .comboMultiplier = f.currentCombo, .livesRemaining = f.currentLives});
}

NinjaMultiplayerData withRelayedEvent(const NinjaMultiplayerData &state, const NinjaWebSocketEventAction &action)
{
    // With no local tally, localPlayerId is empty, and an event's id is compared with that empty
    // string.
    const bool own = eventFields(action.event).playerId == action.localPlayerId;
    // The learner's own events come back only as a game over; the rest are already in the local tally.
    if (own && isGameOverEvent(action.event) && state.playerState)
        return state.copyWith({.playerState = withEventFigures(*state.playerState, action.event)});
    // Any event that is not the learner's overwrites the opponent's figures, whatever its kind.
    // Without an opponent tally, and for the learner's own events other than a game over, the
    // state comes back unchanged.
    if (!own && state.opponentState)
        return state.copyWith({.opponentState = withEventFigures(*state.opponentState, action.event)});
    return state;
}

} // namespace

NinjaMultiplayerData NinjaMultiplayerStrategy::onAction(const NinjaMultiplayerData &state,
                                                        const NinjaMultiplayerAction &action) const
{
    return std::visit(Overloaded{[&](const NinjaWebSocketEventAction &a) { return withRelayedEvent(state, a); },
                                 [&](const NinjaGameEventAction &a) {
                                     // Without a local tally the event has nowhere to go and is
                                     // dropped.
                                     if (!state.playerState)
                                         return state;
                                     return state.copyWith({.playerState = withEventFigures(*state.playerState, a.event)});
                                 }},
                      action);
}

NinjaMultiplayerData NinjaMultiplayerStrategy::onTick(const NinjaMultiplayerData &state, std::int64_t elapsedMs) const
{
    if (state.status == NinjaMatchStatus::countdown) {
        // The countdown moves one step per tick whatever elapsedMs says. From 3, for example, it
        // goes to 2, then 1, and the third tick switches to playing with the countdown left at 1.
        if (state.countdownSeconds < 2)
            return state.copyWith({.status = NinjaMatchStatus::playing});
        return state.copyWith({.countdownSeconds = state.countdownSeconds - 1});
    }
    // The timer is drained by the real elapsed time and held at 0. For example, 30.0 s minus 250
    // ms gives 29.75, and 0.1 s minus 250 ms gives 0. In any other status, or once the timer is at
    // 0, the state comes back unchanged.
    if (state.status == NinjaMatchStatus::playing && state.matchTimer > 0)
        return state.copyWith({.matchTimer = std::max(0.0, state.matchTimer - static_cast<double>(elapsedMs) / 1000.0)});
    return state;
}

NinjaMultiplayerData NinjaMultiplayerStrategy::withLocalChange(const NinjaMultiplayerData &state, const LocalChange &change,
                                                               const QDateTime &now) const
{
    const auto &local = state.playerState;
    if (!local)
        return state;
    // The hit event only carries the new figures through onAction, which reads none of its kind.
    // The score is clamped: score 1 with a delta of -2 gives 0, and 99990 + 20 gives 99999. A
    // combo or lives value left empty keeps the tally's own.
    const MultiplayerHitEvent figures{{.playerId = local->playerId,
                                       .timestamp = now,
                                       .currentScore = std::clamp(local->score + change.scoreDelta, 0, kMaxScore),
                                       .currentCombo = change.combo.value_or(local->comboMultiplier),
                                       .currentLives = change.lives.value_or(local->livesRemaining)},
                                      change.scoreDelta};
    NinjaMultiplayerData next = onAction(state, NinjaGameEventAction{figures});
    // playerState is present here because it was checked above, and onAction keeps it.
    next.playerState = next.playerState->copyWith({.totalHits = next.playerState->totalHits + change.hits,
                                                   .totalMisses = next.playerState->totalMisses + change.misses});
    return next;
}

NinjaMultiplayerData NinjaMultiplayerStrategy::withRelayed(const NinjaMultiplayerData &state,
                                                           const MultiplayerGameEvent &event) const
{
    const QString localId = state.playerState ? state.playerState->playerId : QString();
    NinjaMultiplayerData next = onAction(state, NinjaWebSocketEventAction{event, localId});
    const MultiplayerEventFields &fields = eventFields(event);
    // Counts belong to the opponent's own events; an echo of ours counts nothing for them.
    if (next.opponentState && fields.playerId != localId) {
        const bool hit = std::holds_alternative<MultiplayerHitEvent>(event);
        const bool miss =
            std::holds_alternative<MultiplayerWrongEvent>(event) || std::holds_alternative<MultiplayerMissEvent>(event);
        next.opponentState = next.opponentState->copyWith({.totalHits = next.opponentState->totalHits + (hit ? 1 : 0),
                                                           .totalMisses = next.opponentState->totalMisses + (miss ? 1 : 0),
                                                           .timestamp = fields.timestamp});
    }
    return next;
}

bool NinjaMultiplayerStrategy::livesEndIt(const NinjaMultiplayerData &state)
{
    const int myLives = state.playerState ? state.playerState->livesRemaining : 3;
    const int theirLives = state.opponentState ? state.opponentState->livesRemaining : 3;
    const int myScore = state.playerState ? state.playerState->score : 0;
    const int theirScore = state.opponentState ? state.opponentState->score : 0;
    return (myLives <= 0 && theirLives <= 0) || (myLives <= 0 && myScore < theirScore);
}

double NinjaMultiplayerStrategy::resumedSeconds(double localSeconds, std::optional<double> serverSeconds)
{
    const double server = serverSeconds.value_or(localSeconds);
    // For example, with a local time of 40: a server time of 37 differs by 3 and keeps 40, while
    // 30 snaps to 30. With a local time of 4, a server time of -2 differs by 6 and gives 0.
    // Without a server time the local one is kept.
    return std::abs(server - localSeconds) > kSnapSeconds ? std::max(0.0, server) : localSeconds;
}

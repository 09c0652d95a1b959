#include "app/features/games/raduza_dired/domain/strategies/ninja_multiplayer_strategy.h"

#include <algorithm>

namespace {

PlayerGameState withEventFigures(const PlayerGameState &tally, const MultiplayerGameEvent &event)
{
    const MultiplayerEventFields &f = eventFields(event);
    return tally.copyWith(
        {.score = f.currentScore, .comboMultiplier = f.currentCombo, .livesRemaining = f.currentLives});
}

NinjaMultiplayerData withRelayedEvent(const NinjaMultiplayerData &state, const NinjaWebSocketEventAction &action)
{
    const bool own = eventFields(action.event).playerId == action.localPlayerId;
    // The learner's own events come back only as a game over; the rest are already in the local tally.
    if (own && isGameOverEvent(action.event) && state.playerState)
        return state.copyWith({.playerState = withEventFigures(*state.playerState, action.event)});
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
                                     if (!state.playerState)
                                         return state;
                                     return state.copyWith({.playerState = withEventFigures(*state.playerState, a.event)});
                                 }},
                      action);
}

NinjaMultiplayerData NinjaMultiplayerStrategy::onTick(const NinjaMultiplayerData &state, std::int64_t elapsedMs) const
{
    if (state.status == NinjaMatchStatus::countdown) {
        if (state.countdownSeconds < 2)
            return state.copyWith({.status = NinjaMatchStatus::playing});
        return state.copyWith({.countdownSeconds = state.countdownSeconds - 1});
    }
    if (state.status == NinjaMatchStatus::playing && state.matchTimer > 0)
        return state.copyWith({.matchTimer = std::max(0.0, state.matchTimer - static_cast<double>(elapsedMs) / 1000.0)});
    return state;
}

#pragma once

#include "app/features/games/raduza_dired/domain/multiplayer_models/multiplayer_game_event.h"

#include <QString>

#include <variant>

// An event the server relayed; the local id tells the opponent's events from echoes of the learner's own.
struct NinjaWebSocketEventAction {
    MultiplayerGameEvent event;
    // Empty when the local tally is missing.
    QString localPlayerId;
    bool operator==(const NinjaWebSocketEventAction &) const = default;
};

// A change of the local tally; its event carries the new score, combo and lives.
struct NinjaGameEventAction {
    MultiplayerGameEvent event;
    bool operator==(const NinjaGameEventAction &) const = default;
};

using NinjaMultiplayerAction = std::variant<NinjaWebSocketEventAction, NinjaGameEventAction>;

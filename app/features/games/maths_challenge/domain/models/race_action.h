#pragma once

#include "app/features/games/maths_challenge/domain/models/speed_race_event.h"

#include <variant>

// A race event the controller applies through the race rules.
struct RaceWebSocketEventAction {
    SpeedRaceEvent event;
    bool operator==(const RaceWebSocketEventAction &) const = default;
};

using RaceAction = std::variant<RaceWebSocketEventAction>;

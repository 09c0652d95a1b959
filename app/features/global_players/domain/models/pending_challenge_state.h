#pragma once

#include "app/features/global_players/domain/models/global_player.h"

#include <QDateTime>

#include <optional>

// The challenge this learner sent that is not settled yet; pending while `opponent` is present.
struct PendingChallengeState {
    std::optional<GlobalPlayer> opponent;
    std::optional<QString> gameType;
    std::optional<QDateTime> startTime;
    std::optional<QString> challengeId;

    bool isPending() const { return opponent.has_value(); }
    bool operator==(const PendingChallengeState &) const = default;
};

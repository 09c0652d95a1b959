#pragma once

#include "app/features/games/raduza_dired/domain/multiplayer_models/player_game_state.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The server's answer to a duel's resume request ("ninja:resume_state"), over the tallies this side holds.
struct DuelResumeSnapshot {
    std::optional<PlayerGameState> local;
    std::optional<PlayerGameState> opponent;
    // secondsRemaining; none when absent or null.
    std::optional<double> serverSeconds;
};

// Reads the snapshot whole: selfTally over the local tally and opponentTally over the opponent's, each figure
// only where present. Tally figures must be JSON integers (12.5 is an error) and secondsRemaining a number; a
// wrong type anywhere throws and nothing is read.
DuelResumeSnapshot readDuelResumeSnapshot(const QJsonObject &data, const std::optional<PlayerGameState> &local,
                                          const std::optional<PlayerGameState> &opponent);

// The duel's results ("ninja:match_results"): the winner (none for a draw) and each tally replaced by the line
// of p1, p2 that names its player (numbers cut to integers).
struct DuelResults {
    std::optional<QString> winnerId;
    std::optional<PlayerGameState> local;
    std::optional<PlayerGameState> opponent;
};
DuelResults readDuelResults(const QJsonObject &data, const std::optional<PlayerGameState> &local,
                            const std::optional<PlayerGameState> &opponent);

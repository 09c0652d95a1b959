#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One duel player's tally. The player it belongs to is fixed for the record's life.
struct PlayerGameState {
    QString playerId;
    int score = 0;
    int comboMultiplier = 0;
    int livesRemaining = 3;
    // Power-up names running for the local player; the opponent's stays empty.
    QStringList activePowerUps;
    int totalHits = 0;
    // Wrong answers plus landed blocks.
    int totalMisses = 0;
    QDateTime timestamp;

    // A tally at the start of a match.
    static PlayerGameState initial(QString playerId, QDateTime now)
    {
        PlayerGameState state;
        state.playerId = std::move(playerId);
        state.timestamp = std::move(now);
        return state;
    }

    // Every field but the player; an absent one keeps its value.
    struct Changes {
        std::optional<int> score{};
        std::optional<int> comboMultiplier{};
        std::optional<int> livesRemaining{};
        std::optional<QStringList> activePowerUps{};
        std::optional<int> totalHits{};
        std::optional<int> totalMisses{};
        std::optional<QDateTime> timestamp{};
    };
    PlayerGameState copyWith() const { return *this; }
    PlayerGameState copyWith(const Changes &changes) const
    {
        PlayerGameState copy = *this;
        if (changes.score)
            copy.score = *changes.score;
        if (changes.comboMultiplier)
            copy.comboMultiplier = *changes.comboMultiplier;
        if (changes.livesRemaining)
            copy.livesRemaining = *changes.livesRemaining;
        if (changes.activePowerUps)
            copy.activePowerUps = *changes.activePowerUps;
        if (changes.totalHits)
            copy.totalHits = *changes.totalHits;
        if (changes.totalMisses)
            copy.totalMisses = *changes.totalMisses;
        if (changes.timestamp)
            copy.timestamp = *changes.timestamp;
        return copy;
    }

    bool operator==(const PlayerGameState &) const = default;
};

#pragma once

#include "app/features/games/raduza_dired/domain/models/game_difficulty.h"
#include "app/features/games/raduza_dired/domain/models/game_status.h"

#include <QList>

#include <optional>

// One Raduza Dired run, immutable: every change is a copy.
struct GameSession {
    int score = 0;
    // Correct answers since the last landed block.
    int combo = 0;
    int lives = 3;
    double timeLeft = 60.0;
    GameStatus status = GameStatus::ready;
    GameDifficulty difficulty = GameDifficulty::easy;
    bool isDoublePoints = false;
    bool hasShield = false;
    // The answer buttons' values: those of the oldest falling block.
    QList<double> currentChoices;

    static GameSession fresh(GameDifficulty difficulty)
    {
        GameSession session;
        session.difficulty = difficulty;
        return session;
    }

    struct Changes {
        std::optional<int> score{};
        std::optional<int> combo{};
        std::optional<int> lives{};
        std::optional<double> timeLeft{};
        std::optional<GameStatus> status{};
        std::optional<bool> isDoublePoints{};
        std::optional<bool> hasShield{};
        std::optional<QList<double>> currentChoices{};
    };

    // No changes: an equal copy. (A default argument of the nested type cannot be used inside this class.)
    GameSession copyWith() const { return *this; }
    // The difficulty is fixed for the run, so it is not among the changes. A score below 0 becomes 0.
    GameSession copyWith(const Changes &changes) const
    {
        GameSession copy = *this;
        if (changes.score)
            copy.score = *changes.score < 0 ? 0 : *changes.score;
        if (changes.combo)
            copy.combo = *changes.combo;
        if (changes.lives)
            copy.lives = *changes.lives;
        if (changes.timeLeft)
            copy.timeLeft = *changes.timeLeft;
        if (changes.status)
            copy.status = *changes.status;
        if (changes.isDoublePoints)
            copy.isDoublePoints = *changes.isDoublePoints;
        if (changes.hasShield)
            copy.hasShield = *changes.hasShield;
        if (changes.currentChoices)
            copy.currentChoices = *changes.currentChoices;
        return copy;
    }

    bool operator==(const GameSession &) const = default;
};

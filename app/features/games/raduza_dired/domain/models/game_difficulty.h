#pragma once

#include "app/core/domain/questions/question_tier.h"

#include <QString>

// Its position selects the tuning values and, in solo play, the question tier.
enum class GameDifficulty { easy, medium, hard };

inline QString gameDifficultyName(GameDifficulty difficulty)
{
    switch (difficulty) {
    case GameDifficulty::easy: return QStringLiteral("easy");
    case GameDifficulty::medium: return QStringLiteral("medium");
    case GameDifficulty::hard: return QStringLiteral("hard");
    }
    return QStringLiteral("easy");
}

// "GameDifficulty." followed by the value name.
inline QString gameDifficultyText(GameDifficulty difficulty)
{
    return QStringLiteral("GameDifficulty.") + gameDifficultyName(difficulty);
}

// The tier at the same position.
inline QuestionTier questionTierFor(GameDifficulty difficulty)
{
    switch (difficulty) {
    case GameDifficulty::easy: return QuestionTier::easy;
    case GameDifficulty::medium: return QuestionTier::medium;
    case GameDifficulty::hard: return QuestionTier::hard;
    }
    return QuestionTier::easy;
}

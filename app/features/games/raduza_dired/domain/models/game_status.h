#pragma once

#include <QString>

// A run is created ready, its host sets playing when the countdown ends, the game sets gameOver.
enum class GameStatus { ready, playing, gameOver };

inline QString gameStatusText(GameStatus status)
{
    switch (status) {
    case GameStatus::ready: return QStringLiteral("GameStatus.ready");
    case GameStatus::playing: return QStringLiteral("GameStatus.playing");
    case GameStatus::gameOver: return QStringLiteral("GameStatus.gameOver");
    }
    return QStringLiteral("GameStatus.ready");
}

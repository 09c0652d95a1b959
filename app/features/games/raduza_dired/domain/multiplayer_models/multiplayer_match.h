#pragma once

#include <QString>

#include <cstdint>

// The match the start handshake returned.
struct MultiplayerMatch {
    QString matchId;
    // Both players' games draw their expressions from it.
    std::int64_t seed = 0;
    QString opponentId = QStringLiteral("unknown");
    QString opponentName = QStringLiteral("Opponent");

    bool operator==(const MultiplayerMatch &) const = default;
};

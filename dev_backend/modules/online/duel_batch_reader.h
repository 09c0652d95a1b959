#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

// One event of a learner's "ninja:batch_events", as the server reads it. The frame's "playerId" is not read:
// an event counts for the connection's learner.
struct DuelWireEvent {
    QString kind; // "hit", "wrong", "miss", "power_up" or "game_over"
    std::optional<qint64> timestamp;
    int currentScore = 0;
    int currentCombo = 0;
    int currentLives = 3;
    std::optional<int> scoreDelta;        // hits only
    std::optional<QString> powerUpType;   // power-ups only: "doublePoints" or "shield"
};

struct DuelBatch {
    QString matchId;
    std::vector<DuelWireEvent> events;
};

// A batch: a list of 1 to 50 event objects of one match, each with a known kind and whole numbers in the wire's
// ranges (score 0-999999, combo 0-9999, lives 0-3, a hit's delta 1-999999). Anything else is refused whole,
// with the reason (never the frame's text).
std::expected<DuelBatch, QString> readDuelBatch(const QJsonValue &data);

// The relayed form of an event: the fields read above, for `playerId`.
QJsonObject relayedDuelEvent(const QString &matchId, const QString &playerId, const DuelWireEvent &event);

#pragma once

#include <QDateTime>
#include <QString>

#include <variant>

// What every duel event carries: whose game produced it, when, and that player's figures after it.
struct MultiplayerEventFields {
    // Empty when a received event names nobody.
    QString playerId;
    QDateTime timestamp;
    int currentScore = 0;
    int currentCombo = 0;
    int currentLives = 3;

    bool operator==(const MultiplayerEventFields &) const = default;
};

// A correct answer and the points it earned.
struct MultiplayerHitEvent {
    MultiplayerEventFields fields;
    int scoreDelta = 0;
    bool operator==(const MultiplayerHitEvent &) const = default;
};
struct MultiplayerWrongEvent {
    MultiplayerEventFields fields;
    bool operator==(const MultiplayerWrongEvent &) const = default;
};
// A block landed.
struct MultiplayerMissEvent {
    MultiplayerEventFields fields;
    bool operator==(const MultiplayerMissEvent &) const = default;
};
struct MultiplayerPowerUpEvent {
    MultiplayerEventFields fields;
    // The power-up's name as the local game knows it, or as the wire carried it.
    QString powerUpType;
    bool operator==(const MultiplayerPowerUpEvent &) const = default;
};
// The player's game ended: no lives left, or the match clock ran out.
struct MultiplayerGameOverEvent {
    MultiplayerEventFields fields;
    bool operator==(const MultiplayerGameOverEvent &) const = default;
};

using MultiplayerGameEvent = std::variant<MultiplayerHitEvent, MultiplayerWrongEvent, MultiplayerMissEvent,
                                          MultiplayerPowerUpEvent, MultiplayerGameOverEvent>;

inline const MultiplayerEventFields &eventFields(const MultiplayerGameEvent &event)
{
    return std::visit([](const auto &e) -> const MultiplayerEventFields & { return e.fields; }, event);
}

inline bool isGameOverEvent(const MultiplayerGameEvent &event)
{
    return std::holds_alternative<MultiplayerGameOverEvent>(event);
}

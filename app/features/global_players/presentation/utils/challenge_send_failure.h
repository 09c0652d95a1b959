#pragma once

#include <QString>

#include <exception>

// What a failed challenge send tells the learner, and whether the players list is stale (the backend said the
// target is offline or in a match).
struct ChallengeSendFailure {
    QString text;
    bool refetchPlayers = false;
    bool operator==(const ChallengeSendFailure &) const = default;
};

// `playerName` is the challenged player's name.
ChallengeSendFailure challengeSendFailure(const std::exception_ptr &error, const QString &playerName);

#pragma once

#include "app/core/services/ws_connection_state.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

// Why a live match ended without a result. The order of the values is a contract: the start-failure view
// picks its message by position.
class MatchStartError {
public:
    enum Value : int {
        opponentDidNotJoin = 0,
        opponentLeft = 1,
        noProblems = 2,
        serverError = 3,
        serverRestart = 4,
        algebraNotAvailable = 5,
        offline = 6,
    };

    constexpr MatchStartError(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }
    constexpr int index() const { return static_cast<int>(value_); }

    static QList<MatchStartError> values();
    QString name() const;
    // "MatchStartError." + name.
    QString toString() const;
    static std::optional<MatchStartError> fromName(const QString &name);

    // The server's snake-case reason, compared exactly; anything unknown (or none) is serverError.
    static MatchStartError fromReason(const std::optional<QString> &reason);
    // Whether a match the server refused to resume for this reason ends without counting.
    static bool isNotCounted(const std::optional<QString> &reason);

    // The one mapping of a failed start handshake: an abort maps by its reason; any other failure (a time-out)
    // is opponentDidNotJoin while the live connection is connected and offline otherwise.
    static MatchStartError fromStartFailure(const std::exception_ptr &failure, WsConnectionState connectionState);

private:
    Value value_;
};

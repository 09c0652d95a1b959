/*
 * Maps the server's failure reasons, and failures of the start handshake, to the fixed
 * MatchStartError values, and converts those values to and from their names. fromName searches
 * values() by name. fromStartFailure rethrows the stored exception to read an abort's reason, and
 * otherwise chooses by the live connection state.
 */
#include "app/core/domain/multiplayer/match_start_error.h"

#include "app/core/exceptions/match_aborted_exception.h"

QList<MatchStartError> MatchStartError::values()
{
    // These are listed in enum order, so each value's position matches its index.
    return {opponentDidNotJoin, opponentLeft, noProblems, serverError, serverRestart, algebraNotAvailable, offline};
}

QString MatchStartError::name() const
{
    switch (value_) {
    case opponentDidNotJoin: return QStringLiteral("opponentDidNotJoin");
    case opponentLeft: return QStringLiteral("opponentLeft");
    case noProblems: return QStringLiteral("noProblems");
    case serverError: return QStringLiteral("serverError");
    case serverRestart: return QStringLiteral("serverRestart");
    case algebraNotAvailable: return QStringLiteral("algebraNotAvailable");
    case offline: return QStringLiteral("offline");
    }
    // Reached only for a value outside the enum, which then reads as serverError.
    return QStringLiteral("serverError");
}

QString MatchStartError::toString() const { return QStringLiteral("MatchStartError.") + name(); }

std::optional<MatchStartError> MatchStartError::fromName(const QString &name)
{
    for (MatchStartError value : values()) {
        if (value.name() == name)
            return value;
    }
    return std::nullopt;
}

MatchStartError MatchStartError::fromReason(const std::optional<QString> &reason)
{
    if (!reason)
        return serverError;
    if (*reason == QLatin1String("ack_timeout"))
        return opponentDidNotJoin;
    if (*reason == QLatin1String("peer_left"))
        return opponentLeft;
    if (*reason == QLatin1String("no_problems"))
        return noProblems;
    if (*reason == QLatin1String("server_restart"))
        return serverRestart;
    if (*reason == QLatin1String("algebra_not_available"))
        return algebraNotAvailable;
    return serverError;
}

bool MatchStartError::isNotCounted(const std::optional<QString> &reason)
{
    // A missing reason, or any reason other than these three, counts the match.
    return reason
        && (*reason == QLatin1String("server_restart") || *reason == QLatin1String("server_error")
            || *reason == QLatin1String("no_problems"));
}

MatchStartError MatchStartError::fromStartFailure(const std::exception_ptr &failure, WsConnectionState connectionState)
{
    if (failure) {
        try {
            // Rethrowing is the only way to inspect an exception_ptr. Any exception other than an
            // abort is swallowed and decided by the connection state below.
            std::rethrow_exception(failure);
        } catch (const MatchAbortedException &aborted) {
            return fromReason(aborted.reason());
        } catch (...) {
        }
    }
    return connectionState == WsConnectionState::connected ? opponentDidNotJoin : offline;
}

#pragma once

#include "app/core/exceptions/app_exception.h"

// No start event came for a match within the handshake's time limit.
class MatchStartTimeoutException : public AppException {
public:
    explicit MatchStartTimeoutException(const QString &matchId)
        : AppException(QStringLiteral("TimeoutException: no start event for match %1 within 15 s").arg(matchId)),
          matchId_(matchId)
    {
    }
    const QString &matchId() const { return matchId_; }

private:
    QString matchId_;
};

#pragma once

#include "app/core/exceptions/app_exception.h"

#include <optional>

// The server aborted a match's start; `reason` is the abort event's "reason", when it had one.
class MatchAbortedException : public AppException {
public:
    explicit MatchAbortedException(std::optional<QString> reason)
        : AppException(QStringLiteral("MatchAbortedException(%1)").arg(reason.value_or(QStringLiteral("null")))),
          reason_(std::move(reason))
    {
    }
    const std::optional<QString> &reason() const { return reason_; }

private:
    std::optional<QString> reason_;
};

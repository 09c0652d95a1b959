#pragma once

#include <QString>

#include <optional>

// Texts of the four common error codes ("NETWORK_ERROR", "RATE_LIMITED", "SERVICE_UNAVAILABLE",
// "INTERNAL_ERROR"; exact, case-sensitive); none for any other code. Each feature's own table falls back on it.
std::optional<QString> commonErrorText(const std::optional<QString> &code);

// The common text of `code`, else "Something went wrong. Try again.".
QString commonErrorTextOrFallback(const std::optional<QString> &code);

/*
 * Maps four exact error codes to user-facing texts by a linear scan of a fixed table; the second
 * function adds a generic fallback.
 */
#include "app/core/utils/common_error_text.h"

#include <array>
#include <utility>

std::optional<QString> commonErrorText(const std::optional<QString> &code)
{
    static constexpr std::array<std::pair<const char *, const char *>, 4> table{{
        {"NETWORK_ERROR", "You're offline. Check your connection and try again."},
        {"RATE_LIMITED", "Too many requests. Wait a moment and try again."},
        {"SERVICE_UNAVAILABLE", "Temporarily unavailable. Try again shortly."},
        {"INTERNAL_ERROR", "Something went wrong on our side. Try again."},
    }};
    // An absent code yields none without scanning the table.
    if (!code)
        return std::nullopt;
    for (const auto &[key, text] : table)
        if (*code == QLatin1String(key))
            return QString::fromUtf8(text);
    return std::nullopt;
}

QString commonErrorTextOrFallback(const std::optional<QString> &code)
{
    return commonErrorText(code).value_or(QStringLiteral("Something went wrong. Try again."));
}

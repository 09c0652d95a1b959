/*
 * Turns backend challenge error codes into learner-facing sentences, reads the code, target and
 * status out of a failed request's error body, and picks out the refusals that mean the players
 * list is stale.
 */
#include "app/features/global_players/domain/services/challenge_error_text.h"

#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/failure.h"

std::optional<QString> challengeErrorText(const std::optional<QString> &code, bool namesTarget, const QString &name,
                                          std::optional<int> status)
{
    const QString c = code.value_or(QString());
    // Both codes give the same text. The offline text always names the other learner, whatever
    // namesTarget says.
    if (c == QLatin1String("USER_IS_OFFLINE") || c == QLatin1String("PLAYER_OFFLINE"))
        return name + QStringLiteral(" is offline right now.");
    // When the details name no target, the match the backend means is this learner's own.
    if (c == QLatin1String("USER_IS_IN_MATCH"))
        return namesTarget ? name + QStringLiteral(" is already in a match. Try again soon.") : QStringLiteral("You're already in a match.");
    if (c == QLatin1String("FORBIDDEN"))
        return QStringLiteral("Multiplayer isn't available for this account.");
    if (c == QLatin1String("CHALLENGE_NOT_ALLOWED"))
        return QStringLiteral("You can only play classmates.");
    if (c == QLatin1String("MULTIPLAYER_DISABLED"))
        return QStringLiteral("Your school has paused games for now.");
    if (c == QLatin1String("ALGEBRA_NOT_AVAILABLE"))
        return QStringLiteral("Algebra races are for Challenger and Master players. Try an Arithmetic race.");
    // A 429 status gives the rate-limit text even with a missing or unknown code. For example,
    // code "X" with status 429 returns it, while code "X" with status 500 returns none.
    if (c == QLatin1String("CHALLENGE_RATE_LIMITED") || c == QLatin1String("RATE_LIMITED") || status == 429)
        return QStringLiteral("Whoa there, speedster! You just challenged this player. Give them a minute to catch their breath!");
    return std::nullopt;
}

std::optional<QString> challengeErrorFromDio(const HttpClientException &error, const QString &name)
{
    const std::optional<ApiError> body = ApiError::fromDio(error);
    // With no readable error body there is no code and no status. Only a null status and an empty
    // code reach the checks, so the result is none and the caller's fallback applies.
    if (!body)
        return challengeErrorText(std::nullopt, false, name, std::nullopt);
    // targetId must be present and not null; a details object with "targetId": null counts as
    // naming no target.
    const bool namesTarget = body->details && body->details->contains(QStringLiteral("targetId"))
        && !body->details->value(QStringLiteral("targetId")).isNull();
    return challengeErrorText(body->code, namesTarget, name, body->statusCode);
}

bool challengeTargetUnavailable(const Failure &failure)
{
    // Only these two codes count. "PLAYER_OFFLINE" gets the offline text but does not mark the
    // list as stale.
    return failure.code == QLatin1String("USER_IS_OFFLINE") || failure.code == QLatin1String("USER_IS_IN_MATCH");
}

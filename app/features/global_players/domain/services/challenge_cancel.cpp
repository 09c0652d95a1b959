/*
 * Withdraws a sent challenge through the repository and reports the outcome only to the log, never
 * to the caller.
 */
#include "app/features/global_players/domain/services/challenge_cancel.h"

#include "app/core/utils/app_logger.h"
#include "app/features/global_players/domain/repositories/global_players_repository.h"

QCoro::Task<void> cancelChallengeQuietly(std::shared_ptr<GlobalPlayersRepository> repository, QString challengeId)
{
    // With no repository there is nothing to cancel, and nothing is logged.
    if (!repository)
        co_return;
    // The task is made first and then awaited by move, because QCoro tasks are awaited as rvalues.
    QCoro::Task<VoidResult> cancel = repository->cancelChallenge(challengeId);
    const VoidResult result = co_await std::move(cancel);
    if (!result)
        AppLogger::e(QStringLiteral("Failed to cancel challenge: ") + result.error().message);
    else
        AppLogger::d(QStringLiteral("Successfully canceled challenge: ") + challengeId);
}

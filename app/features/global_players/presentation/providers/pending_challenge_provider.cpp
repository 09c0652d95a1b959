/*
 * Makes the run-wide pending-challenge notifier, starting with nothing pending.
 */
#include "app/features/global_players/presentation/providers/pending_challenge_provider.h"

const Provider<std::shared_ptr<PendingChallengeNotifier>> pendingChallengeNotifierProvider(
    QStringLiteral("pendingChallengeNotifierProvider"), [](Ref &) { return std::make_shared<PendingChallengeNotifier>(); });

#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/global_players/presentation/controllers/pending_challenge_notifier.h"

#include <memory>

// Kept alive for the run; the session's end invalidates it so a new session starts with nothing pending.
extern const Provider<std::shared_ptr<PendingChallengeNotifier>> pendingChallengeNotifierProvider;

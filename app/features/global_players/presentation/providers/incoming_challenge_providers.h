#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/global_players/presentation/controllers/incoming_challenge_notifier.h"
#include "app/features/global_players/presentation/controllers/incoming_challenge_service.h"

#include <memory>

// Auto-dispose: the challenge listener of the root view keeps it alive.
extern const Provider<std::shared_ptr<IncomingChallengeNotifier>> incomingChallengeNotifierProvider;
// Kept alive for the whole run from the root view's first build; it is not rebuilt at sign-out (its fetch
// waits for a ready session).
extern const Provider<std::shared_ptr<IncomingChallengeService>> incomingChallengeServiceProvider;

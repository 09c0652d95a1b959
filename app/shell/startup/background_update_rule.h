#pragma once

#include "app/core/providers/session_providers.h"

#include <optional>

class ProviderContainer;

// Whether a session change may start the background update check: nobody signed in or a personal learner
// who is ready, on a computer known not to be a classroom workstation (an unknown answer counts as one).
bool shouldCheckForUpdatesInBackground(const SessionState &session, std::optional<bool> isClassroomWorkstation);

// Applies the rule to `session` and, when it holds, starts the background check without waiting.
void runBackgroundUpdateRule(ProviderContainer &container, const SessionState &session);

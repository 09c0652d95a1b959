#pragma once

#include "app/core/providers/provider_container.h"

// Called while a provider builds: rebuilds that provider from scratch (on its next use) when the session goes
// from ready to unauthenticated, so per-user state does not outlive a sign-out. Any other change, a failed
// start among them, is ignored.
void invalidateOnLogout(Ref &ref);

#pragma once

#include "app/core/config/app_settings.h"
#include "app/core/providers/provider_container.h"
#include "app/platform/identity/identity_client.h"

#include <memory>

// The run's identity client. The bootstrap builds it (cloud start-up) and hands it to the container, so the
// token manager and the personal accounts share one; without an override it is built from appSettingsProvider.
extern const Provider<std::shared_ptr<IdentityClient>> identityClientProvider;

// The identity client for `settings` over the platform's key store and the system clock.
std::shared_ptr<IdentityClient> makeIdentityClient(const AppSettings &settings);

#pragma once

#include "app/core/managers/token_manager.h"
#include "app/core/providers/provider_container.h"

#include <memory>

// The run's token manager. It has no value of its own: the bootstrap builds it (makeTokenManager) and
// hands it to the container; tests do the same with their own collaborators.
extern const Provider<std::shared_ptr<TokenManager>> tokenManagerProvider;

// Builds the token manager over the platform's key store (or `keyStore`, when given) and the system clock.
std::shared_ptr<TokenManager> makeTokenManager(std::shared_ptr<IIdentityAuth> identity,
                                               TokenManager::PreferencesAccessor preferences,
                                               std::shared_ptr<SecureKeyStore> keyStore = nullptr);

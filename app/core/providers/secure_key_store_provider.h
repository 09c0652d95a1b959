#pragma once

#include "app/core/providers/provider_container.h"
#include "app/platform/secure_key_store.h"

#include <memory>

// The per-user secure key store; tests override it with an in-memory one.
extern const Provider<std::shared_ptr<SecureKeyStore>> secureKeyStoreProvider;

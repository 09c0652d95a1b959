/*
 * Defines the token manager provider, which must be overridden, and the factory the bootstrap uses
 * to build the value it overrides with.
 */
#include "app/core/providers/token_manager_provider.h"

#include "app/platform/file_secure_key_store.h"

#include <stdexcept>

const Provider<std::shared_ptr<TokenManager>> tokenManagerProvider(
    QStringLiteral("tokenManagerProvider"), [](Ref &) -> std::shared_ptr<TokenManager> {
        // Throwing makes a missing override show up on the first read instead of yielding a null
        // manager.
        throw std::logic_error("unimplemented: tokenManagerProvider must be overridden in the provider container");
    });

std::shared_ptr<TokenManager> makeTokenManager(std::shared_ptr<IIdentityAuth> identity,
                                               TokenManager::PreferencesAccessor preferences,
                                               std::shared_ptr<SecureKeyStore> keyStore)
{
    // A null key store falls back to the file-backed one, so callers pass a store only to replace
    // it, as tests do.
    if (!keyStore)
        keyStore = std::make_shared<FileSecureKeyStore>();
    return std::make_shared<TokenManager>(std::move(keyStore), std::move(identity),
                                          std::make_shared<SystemWallClock>(), std::move(preferences));
}

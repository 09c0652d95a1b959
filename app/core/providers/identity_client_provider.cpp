/*
 * Builds the identity client from the app settings and ties its lifetime to the provider, so
 * disposing the provider's value also calls the client's dispose.
 */
#include "app/core/providers/identity_client_provider.h"

#include "app/core/providers/app_settings_provider.h"
#include "app/platform/file_secure_key_store.h"

std::shared_ptr<IdentityClient> makeIdentityClient(const AppSettings &settings)
{
    // Each call makes a new key store, wall clock and timer factory rather than reading the
    // container's clock providers, so a client built here does not follow overrides of
    // timerFactoryProvider or wallClockProvider.
    return std::make_shared<IdentityClient>(IdentityClient::Config{settings.identityBaseUrl, settings.identityTokenBaseUrl,
                                                                   settings.cloud.apiKey, std::make_shared<FileSecureKeyStore>(),
                                                                   std::make_shared<SystemWallClock>(),
                                                                   std::make_shared<QtTimerFactory>()});
}

const Provider<std::shared_ptr<IdentityClient>> identityClientProvider(
    QStringLiteral("identityClientProvider"),
    [](Ref &ref) -> std::shared_ptr<IdentityClient> {
        // Read, not watched: a change of the settings value does not rebuild the client.
        std::shared_ptr<IdentityClient> client = makeIdentityClient(ref.read(appSettingsProvider));
        ref.onDispose([client]() { client->dispose(); });
        return client;
    });

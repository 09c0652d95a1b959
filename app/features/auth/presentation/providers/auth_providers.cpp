/*
 * Wires the personal-account stack into the provider container. The desktop Google sign-in client
 * is built from app config and settings. The remote data source sits over it and over the identity
 * and API clients. The repository sits over that, plus the database, network info and
 * notifications. Each auth action gets one use case built on the repository. Providers read their
 * dependencies once at build time; only the Google availability flag watches its source.
 */
#include "app/features/auth/presentation/providers/auth_providers.h"

#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/app_config_provider.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/identity_client_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/notification_service_provider.h"
#include "app/core/providers/url_launcher_provider.h"
#include "app/features/auth/data/repositories/auth_repository_impl.h"

// The client ID and secret come from the app config; the endpoints and loopback port come from
// settings. A fixed 180 seconds, the timer factory and the URL launcher complete the config.
const Provider<std::shared_ptr<DesktopGoogleSignIn>> desktopGoogleSignInProvider(
    QStringLiteral("desktopGoogleSignInProvider"), [](Ref &ref) {
        const AppConfig config = ref.read(appConfigProvider);
        const AppSettings settings = ref.read(appSettingsProvider);
        auto signIn = std::make_shared<DesktopGoogleSignIn>(DesktopGoogleSignIn::Config{
            config.googleDesktopClientId, config.googleDesktopClientSecret, settings.googleAuthUrl, settings.googleTokenUrl,
            settings.googleLoopbackPort, std::chrono::seconds(180), ref.read(timerFactoryProvider), ref.read(urlLauncherProvider)});
        // The client's dispose() runs when the container disposes this provider.
        ref.onDispose([signIn]() { signIn->dispose(); });
        return signIn;
    });

// Watches the sign-in client, so the flag follows that provider's instance; the value is the
// client's own isConfigured().
const Provider<bool> googleSignInAvailableProvider(QStringLiteral("googleSignInAvailableProvider"),
                                                   [](Ref &ref) { return ref.watch(desktopGoogleSignInProvider)->isConfigured(); });

const Provider<std::shared_ptr<AuthRemoteDataSource>> authRemoteDataSourceProvider(
    QStringLiteral("authRemoteDataSourceProvider"), [](Ref &ref) {
        return std::make_shared<AuthRemoteDataSource>(ref.read(identityClientProvider), ref.read(apiClientProvider),
                                                      ref.read(desktopGoogleSignInProvider));
    });

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    QStringLiteral("authRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<AuthRepository> {
        return std::make_shared<AuthRepositoryImpl>(ref.read(authRemoteDataSourceProvider), ref.read(databaseProvider),
                                                    ref.read(networkInfoProvider), ref.read(notificationServiceProvider));
    });

namespace {
// Builds a provider for any use case constructed from the repository alone, so each of the five
// declarations below is a single call.
template <typename UseCase>
Provider<std::shared_ptr<UseCase>> useCaseProvider(const char *name)
{
    // The names are plain ASCII literals, so a Latin-1 conversion is enough.
    return Provider<std::shared_ptr<UseCase>>(QString::fromLatin1(name), [](Ref &ref) {
        return std::make_shared<UseCase>(ref.read(authRepositoryProvider));
    });
}
} // namespace

const Provider<std::shared_ptr<LoginToBackendUseCase>> loginToBackendUseCaseProvider =
    useCaseProvider<LoginToBackendUseCase>("loginToBackendUseCaseProvider");
const Provider<std::shared_ptr<SignInWithEmailUseCase>> signInWithEmailUseCaseProvider =
    useCaseProvider<SignInWithEmailUseCase>("signInWithEmailUseCaseProvider");
const Provider<std::shared_ptr<SignUpWithEmailUseCase>> signUpWithEmailUseCaseProvider =
    useCaseProvider<SignUpWithEmailUseCase>("signUpWithEmailUseCaseProvider");
const Provider<std::shared_ptr<SignInWithGoogleUseCase>> signInWithGoogleUseCaseProvider =
    useCaseProvider<SignInWithGoogleUseCase>("signInWithGoogleUseCaseProvider");
const Provider<std::shared_ptr<SendPasswordResetEmailUseCase>> sendPasswordResetEmailUseCaseProvider =
    useCaseProvider<SendPasswordResetEmailUseCase>("sendPasswordResetEmailUseCaseProvider");

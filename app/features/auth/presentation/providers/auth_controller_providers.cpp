/*
 * Builds the two screen controllers from the container. Each factory reads the use cases and
 * services it needs once, then wraps them in small lambdas so the controllers see only plain
 * callables. The registration controller also watches, rather than reads, the registration
 * notifier, and it reaches the avatar update through a container link when the call is made.
 */
#include "app/features/auth/presentation/providers/auth_controller_providers.h"

#include "app/core/providers/container_link.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/features/auth/presentation/notifiers/registration_notifier.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/core/providers/signed_in_user_providers.h"

const Provider<std::shared_ptr<AuthController>> authControllerProvider(
    QStringLiteral("authControllerProvider"),
    [](Ref &ref) {
        // The lambdas capture their shared pointers by value, so each use case lives at least as
        // long as the controller that holds its callable.
        AuthController::Dependencies d;
        std::shared_ptr<SignInWithEmailUseCase> signIn = ref.read(signInWithEmailUseCaseProvider);
        std::shared_ptr<SignUpWithEmailUseCase> signUp = ref.read(signUpWithEmailUseCaseProvider);
        std::shared_ptr<SignInWithGoogleUseCase> google = ref.read(signInWithGoogleUseCaseProvider);
        std::shared_ptr<SessionLifecycleService> session = ref.read(sessionLifecycleServiceProvider);
        d.signInWithEmail = [signIn](QString email, QString password) { return signIn->execute(email, password); };
        d.signUpWithEmail = [signUp](QString email, QString password) { return signUp->execute(email, password); };
        d.signInWithGoogle = [google]() { return google->execute(); };
        // Reads the session status on each call instead of keeping a copy from build time.
        d.sessionStatus = [session]() { return session->state().status; };
        d.timers = ref.read(timerFactoryProvider);
        return std::make_shared<AuthController>(std::move(d));
    },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<RegistrationController>> registrationControllerProvider(
    QStringLiteral("registrationControllerProvider"),
    [](Ref &ref) {
        RegistrationController::Dependencies d;
        // Watched rather than read, so this controller is tied to the notifier instance that both
        // registration steps share.
        d.registration = ref.watch(registrationNotifierProvider);
        std::shared_ptr<LoginToBackendUseCase> login = ref.read(loginToBackendUseCaseProvider);
        std::shared_ptr<AuthRepository> repository = ref.read(authRepositoryProvider);
        std::shared_ptr<SessionLifecycleService> session = ref.read(sessionLifecycleServiceProvider);
        // The profile's avatar save is taken when the avatar is saved, not when the screen opens.
        const ContainerLink link(ref);
        d.loginToBackend = [login](LoginPayload payload) { return login->execute(std::move(payload)); };
        // Empty when no user is signed in, and also when the signed-in user has no e-mail.
        d.currentEmail = [repository]() -> std::optional<QString> {
            const std::optional<AuthUser> user = repository->currentUser();
            return user ? user->email : std::nullopt;
        };
        d.advanceRegistrationStatus = [session](QString status) { return session->advanceRegistrationStatus(status); };
        // std::nullopt fills the second parameter, so only the avatar key is sent.
        d.updateAvatar = [link](QString avatarKey) { return link.read(avatarUpdateProvider)->execute(avatarKey, std::nullopt); };
        return std::make_shared<RegistrationController>(std::move(d));
    },
    ProviderLifetime::autoDispose);

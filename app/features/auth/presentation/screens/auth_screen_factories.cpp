/*
 * Builds each auth screen for the route table. It reads controllers and use cases from the
 * container and turns the router and the session exit into plain callbacks for the screens.
 * Callbacks hold the router and session exit only weakly, so a screen that outlives them finds its
 * back or exit action does nothing. Asynchronous work started from a callback goes through
 * spawnGuarded instead of being awaited by the screen.
 */
#include "app/features/auth/presentation/screens/auth_screen_factories.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/session_exit_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_links.h"
#include "app/shared/routing/router_provider.h"
#include "app/features/auth/presentation/providers/auth_controller_providers.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/features/auth/presentation/screens/forgot_password_screen.h"
#include "app/features/auth/presentation/screens/login_screen.h"
#include "app/features/auth/presentation/screens/registration_avatar_screen.h"
#include "app/features/auth/presentation/screens/registration_basic_info_screen.h"
#include "app/features/auth/presentation/screens/signup_screen.h"
#include "app/features/school_auth/presentation/providers/student_sign_in_providers.h"
#include "app/features/school_auth/presentation/screens/student_sign_in_view.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QPointer>

namespace auth_screens {

namespace {

// Back to the previous page when there is one.
std::function<bool()> popIfPossible(ProviderContainer &c)
{
    // Held weakly: a screen keeping this callback does not keep the router alive, and once the
    // router is gone the callback returns false.
    std::weak_ptr<AppRouter> router = c.read(routerProvider);
    return [router]() {
        auto r = router.lock();
        if (!r || !r->navigator()->canPop())
            return false;
        // Returns pop's own answer; the forgot-password screen falls back to the login route when
        // this is false.
        return r->pop();
    };
}

// The back action of a registration step without a previous page: the session's way out, unasked.
std::function<void(QWidget *)> leaveRegistration(ProviderContainer &c)
{
    std::weak_ptr<SessionExit> exit = c.read(sessionExitProvider);
    return [exit](QWidget *context) {
        std::shared_ptr<SessionExit> e = exit.lock();
        if (!e)
            return;
        // A guarded pointer, so the exit sees null if the widget is destroyed before the coroutine
        // uses it.
        QPointer<QWidget> from(context);
        spawnGuarded([e, from]() -> QCoro::Task<void> { co_await e->leaveRegistration(from); });
    };
}

} // namespace

QWidget *login(ProviderContainer &c, const Provider<bool> &schoolPreferred)
{
    LoginScreen::Inputs inputs;
    inputs.controller = c.read(authControllerProvider);
    inputs.schoolPreferred = &schoolPreferred;
    inputs.googleAvailable = c.read(googleSignInAvailableProvider);
    inputs.toSignUp = goTo(c, "/signup");
    inputs.toForgotPassword = pushTo(c, "/forgot-password");
    // Captures the container by reference; LoginScreen calls this builder from its constructor, so
    // the container must be alive then.
    inputs.schoolView = [&c]() -> QWidget * { return new StudentSignInView(c, c.read(studentSignInControllerProvider)); };
    return new LoginScreen(c, std::move(inputs));
}

QWidget *signup(ProviderContainer &c)
{
    return new SignupScreen(c.read(authControllerProvider), c.read(googleSignInAvailableProvider), goTo(c, "/login"));
}

QWidget *forgotPassword(ProviderContainer &c)
{
    std::shared_ptr<SendPasswordResetEmailUseCase> send = c.read(sendPasswordResetEmailUseCaseProvider);
    ForgotPasswordScreen::Actions actions;
    // The lambda holds the use case by shared pointer, keeping it alive as long as the screen
    // keeps its actions.
    actions.sendResetEmail = [send](QString email) { return send->execute(email); };
    actions.back = popIfPossible(c);
    actions.toLogin = goTo(c, "/login");
    return new ForgotPasswordScreen(std::move(actions));
}

QWidget *registerInfo(ProviderContainer &c)
{
    const std::optional<AuthUser> user = c.read(currentUserProvider);
    // The account store's entries carry no per-provider names here, so the account's own name is the source.
    const NamePrefill prefill = registrationNamePrefill(user ? user->displayName : std::nullopt, user.has_value(), {});
    return new RegistrationBasicInfoScreen(c.read(registrationControllerProvider), prefill, popIfPossible(c),
                                           leaveRegistration(c));
}

QWidget *registerAvatar(ProviderContainer &c, bool editing)
{
    // Only the editing path preselects an avatar, taken from the current user's photo URL; a fresh
    // registration starts with none.
    std::optional<int> initial;
    if (editing) {
        const std::optional<AuthUser> user = c.read(currentUserProvider);
        initial = preselectedAvatarIndex(user ? user->photoUrl : std::nullopt);
    }
    RegistrationAvatarScreen::Actions actions;
    actions.back = popIfPossible(c);
    actions.toHome = goTo(c, "/");
    actions.signOut = leaveRegistration(c);
    std::shared_ptr<SessionLifecycleService> session = c.read(sessionLifecycleServiceProvider);
    // Advances the registration status to completed without waiting; spawnGuarded runs the task on
    // its own.
    actions.finishRegistration = [session]() {
        QCoro::Task<void> advancing = session->advanceRegistrationStatus(QStringLiteral("completed"));
        spawnGuarded(std::move(advancing));
    };
    // Both registration steps read the same controller provider, which shares the watched
    // registration notifier between them.
    return new RegistrationAvatarScreen(c.read(registrationControllerProvider), editing, initial, std::move(actions));
}

} // namespace auth_screens

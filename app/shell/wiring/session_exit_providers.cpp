/*
 * Builds the session exit action for a container. The session service, timers and pending sign-out
 * are read once here. Sign-out, account deletion, the pupil sign-out controller and the router are
 * looked up through a ContainerLink only when the action calls them.
 */
#include "app/core/providers/session_exit_providers.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/container_link.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shell/session/session_exit_action.h"

const Provider<std::shared_ptr<SessionExit>> sessionExitProvider(
    QStringLiteral("sessionExitProvider"), [](Ref &ref) -> std::shared_ptr<SessionExit> {
        const ContainerLink link(ref);
        SessionExitAction::Dependencies d;
        // Read eagerly, unlike the lambdas below, so the action holds this service from creation
        // on.
        d.session = ref.read(sessionLifecycleServiceProvider);
        // Taken when used: a screen may hold the exit in a container that has no account store yet.
        d.signOut = [link]() { return link.read(signOutUseCaseProvider)->execute(); };
        d.deleteAccount = [link](std::optional<QString> password) {
            return link.read(deleteAccountUseCaseProvider)->execute(std::move(password));
        };
        d.timers = ref.read(timerFactoryProvider);
        d.pendingSignOut = ref.read(pendingSignOutProvider);
        d.pupilSignOut = [link]() {
            SessionExitAction::PupilSignOut pupil;
            // The listener only keeps the controller from being disposed while the sign-out waits.
            pupil.keepAlive = link.container().listen(studentSignOutControllerProvider,
                                                std::function<void(const std::shared_ptr<StudentSignOutController> &)>(
                                                    [](const std::shared_ptr<StudentSignOutController> &) {}));
            // Read after the listener is registered, so the controller returned is the one the
            // listener keeps alive.
            pupil.controller = link.read(studentSignOutControllerProvider);
            return pupil;
        };
        // The router is looked up at call time, so the action never holds it between exits.
        d.toSignIn = [link]() { link.read(routerProvider)->go(QStringLiteral("/login")); };
        return std::make_shared<SessionExitAction>(std::move(d));
    });

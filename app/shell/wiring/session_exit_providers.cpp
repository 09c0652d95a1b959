#include "app/core/providers/session_exit_providers.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/school_auth/presentation/controllers/student_sign_out_flow.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shell/session/session_exit_action.h"

const Provider<PupilSignOutFlow> pupilSignOutFlowProvider(QStringLiteral("pupilSignOutFlowProvider"), [](Ref &) -> PupilSignOutFlow {
    return [](QPointer<QWidget> view, ProviderContainer &container) { return runStudentSignOutFlow(std::move(view), container); };
});

const Provider<std::shared_ptr<SessionExit>> sessionExitProvider(
    QStringLiteral("sessionExitProvider"), [](Ref &ref) -> std::shared_ptr<SessionExit> {
        ProviderContainer *container = &ref.container();
        SessionExitAction::Dependencies d;
        d.session = ref.read(sessionLifecycleServiceProvider);
        // Taken when used: a screen may hold the exit in a container that has no account store yet.
        d.signOut = [container]() { return container->read(signOutUseCaseProvider)->execute(); };
        d.deleteAccount = [container](std::optional<QString> password) {
            return container->read(deleteAccountUseCaseProvider)->execute(std::move(password));
        };
        d.timers = ref.read(timerFactoryProvider);
        d.pupilSignOut = [container](QPointer<QWidget> from) -> QCoro::Task<bool> {
            // Held while it runs: a flow written as a lambda coroutine keeps its captures in this copy.
            const PupilSignOutFlow flow = container->read(pupilSignOutFlowProvider);
            QCoro::Task<bool> signingOut = flow(std::move(from), *container);
            co_return co_await std::move(signingOut);
        };
        d.toSignIn = [container]() { container->read(routerProvider)->go(QStringLiteral("/login")); };
        return std::make_shared<SessionExitAction>(std::move(d));
    });

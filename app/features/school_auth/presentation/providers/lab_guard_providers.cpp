#include "app/features/school_auth/presentation/providers/lab_guard_providers.h"

#include "app/core/desktop/app_window_provider.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/core/providers/classroom_workstation_provider.h"

namespace {

// The sign-out controller's silent variant, read when it runs.
std::function<QCoro::Task<int>(SessionEndReason)> silentSignOut(ProviderContainer *container)
{
    return [container](SessionEndReason reason) -> QCoro::Task<int> {
        std::shared_ptr<StudentSignOutController> controller = container->read(studentSignOutControllerProvider);
        QCoro::Task<int> signOut = controller->silent(reason);
        co_return co_await std::move(signOut);
    };
}

// Holds a listener on the sign-out controller so it stays alive while the returned value lives.
std::function<std::shared_ptr<void>()> keepSignOutAlive(ProviderContainer *container)
{
    return [container]() -> std::shared_ptr<void> {
        return std::make_shared<Subscription>(container->listen(
            studentSignOutControllerProvider,
            std::function<void(const std::shared_ptr<StudentSignOutController> &)>([](const auto &) {})));
    };
}

// Runs `refresh` now and again on every change of the workstation setting or of the session, while the
// provider's value lives.
void refreshOnWorkstationOrSession(Ref &ref, const std::function<void()> &refresh)
{
    ProviderContainer *container = &ref.container();
    auto settingSub = std::make_shared<Subscription>(container->listen(
        classroomWorkstationProvider, std::function<void(const ClassroomWorkstationSetting &)>([refresh](const auto &) { refresh(); })));
    auto sessionSub = std::make_shared<Subscription>(
        container->listen(sessionStateProvider, std::function<void(const SessionState &)>([refresh](const auto &) { refresh(); })));
    ref.onDispose([settingSub, sessionSub]() {
        settingSub->cancel();
        sessionSub->cancel();
    });
    refresh();
}

} // namespace

const Provider<std::shared_ptr<LabSessionGuard>> labSessionGuardProvider(
    QStringLiteral("labSessionGuardProvider"), [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        auto guard = std::make_shared<LabSessionGuard>(LabSessionGuard::Dependencies{
            ref.watch(appClockProvider), ref.watch(wallClockProvider), ref.watch(timerFactoryProvider),
            ref.watch(appLifecycleProvider), silentSignOut(container), keepSignOutAlive(container)});
        std::weak_ptr<LabSessionGuard> weak = guard;
        auto refresh = [container, weak]() {
            if (auto g = weak.lock())
                g->update(container->read(classroomWorkstationProvider).isWorkstation, container->read(sessionStateProvider));
        };
        refreshOnWorkstationOrSession(ref, refresh);
        return guard;
    });

const Provider<std::shared_ptr<LabWindowCloseGuard>> labWindowCloseGuardProvider(
    QStringLiteral("labWindowCloseGuardProvider"), [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        auto guard = std::make_shared<LabWindowCloseGuard>(
            LabWindowCloseGuard::Dependencies{ref.watch(appWindowProvider), silentSignOut(container), keepSignOutAlive(container)});
        std::weak_ptr<LabWindowCloseGuard> weak = guard;
        const bool desktop = ref.watch(isDesktopProvider);
        auto refresh = [container, weak, desktop]() {
            if (auto g = weak.lock())
                g->update(desktop, container->read(classroomWorkstationProvider).isWorkstation, container->read(sessionStateProvider));
        };
        refreshOnWorkstationOrSession(ref, refresh);
        return guard;
    });

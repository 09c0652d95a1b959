/*
 * Builds the two classroom guards and keeps each one informed of the workstation setting and the
 * session. Both guards receive the same pair of callbacks: one runs the sign-out controller's
 * silent sign-out, and the other holds that controller alive on demand. Both callbacks reach the
 * container through a ContainerLink rather than a Ref. refreshOnWorkstationOrSession subscribes to
 * the setting and the session, pushes every change into the guard's update, and cancels both
 * subscriptions when the provider is disposed.
 */
#include "app/features/school_auth/presentation/providers/lab_guard_providers.h"

#include "app/core/desktop/app_window_provider.h"
#include "app/core/providers/container_link.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/core/providers/classroom_workstation_provider.h"

namespace {

// The sign-out controller's silent variant, read when it runs.
std::function<QCoro::Task<int>(SessionEndReason)> silentSignOut(const ContainerLink &link)
{
    return [link](SessionEndReason reason) -> QCoro::Task<int> {
        // The controller is looked up at each call, so the guard holds none of its own and always
        // reaches the present one.
        std::shared_ptr<StudentSignOutController> controller = link.read(studentSignOutControllerProvider);
        QCoro::Task<int> signOut = controller->silent(reason);
        co_return co_await std::move(signOut);
    };
}

// Holds a listener on the sign-out controller so it stays alive while the returned value lives; nothing once
// the container is out of reach.
std::function<std::shared_ptr<void>()> keepSignOutAlive(const ContainerLink &link)
{
    return [link]() -> std::shared_ptr<void> {
        // With no container there is nothing to keep alive, and the caller receives null.
        if (!link.alive())
            return nullptr;
        return std::make_shared<Subscription>(link.container().listen(
            studentSignOutControllerProvider,
            std::function<void(const std::shared_ptr<StudentSignOutController> &)>([](const auto &) {})));
    };
}

// Runs `refresh` now and again on every change of the workstation setting or of the session, while the
// provider's value lives.
void refreshOnWorkstationOrSession(Ref &ref, const std::function<void()> &refresh)
{
    ProviderContainer &container = ref.container();
    // Held in shared pointers so the dispose callback, a copyable lambda, can cancel the very
    // subscriptions registered here.
    auto settingSub = std::make_shared<Subscription>(container.listen(
        classroomWorkstationProvider, std::function<void(const ClassroomWorkstationSetting &)>([refresh](const auto &) { refresh(); })));
    auto sessionSub = std::make_shared<Subscription>(
        container.listen(sessionStateProvider, std::function<void(const SessionState &)>([refresh](const auto &) { refresh(); })));
    ref.onDispose([settingSub, sessionSub]() {
        settingSub->cancel();
        sessionSub->cancel();
    });
    // Calling it once at the start gives the guard the present values before any change arrives.
    refresh();
}

} // namespace

const Provider<std::shared_ptr<LabSessionGuard>> labSessionGuardProvider(
    QStringLiteral("labSessionGuardProvider"), [](Ref &ref) {
        const ContainerLink link(ref);
        auto guard = std::make_shared<LabSessionGuard>(LabSessionGuard::Dependencies{
            ref.watch(appClockProvider), ref.watch(wallClockProvider), ref.watch(timerFactoryProvider),
            ref.watch(appLifecycleProvider), silentSignOut(link), keepSignOutAlive(link)});
        // The refresh keeps only a weak pointer, so the listeners never keep the guard alive; a
        // refresh after the guard is gone does nothing.
        std::weak_ptr<LabSessionGuard> weak = guard;
        auto refresh = [link, weak]() {
            auto g = weak.lock();
            // link.alive() is checked first, so no provider is read from a container that has
            // gone.
            if (g && link.alive())
                g->update(link.read(classroomWorkstationProvider).isWorkstation, link.read(sessionStateProvider));
        };
        refreshOnWorkstationOrSession(ref, refresh);
        return guard;
    });

const Provider<std::shared_ptr<LabWindowCloseGuard>> labWindowCloseGuardProvider(
    QStringLiteral("labWindowCloseGuardProvider"), [](Ref &ref) {
        const ContainerLink link(ref);
        auto guard = std::make_shared<LabWindowCloseGuard>(
            LabWindowCloseGuard::Dependencies{ref.watch(appWindowProvider), silentSignOut(link), keepSignOutAlive(link)});
        std::weak_ptr<LabWindowCloseGuard> weak = guard;
        // Read once through watch rather than inside refresh: this guard keeps the desktop flag it
        // was built with.
        const bool desktop = ref.watch(isDesktopProvider);
        auto refresh = [link, weak, desktop]() {
            auto g = weak.lock();
            if (g && link.alive())
                g->update(desktop, link.read(classroomWorkstationProvider).isWorkstation, link.read(sessionStateProvider));
        };
        refreshOnWorkstationOrSession(ref, refresh);
        return guard;
    });

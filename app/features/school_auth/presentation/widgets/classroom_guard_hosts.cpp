/*
 * Builds the guard chain from the inside out, because each wrapper takes the previous one as its
 * child. The two guards come from the container. The input listener reports to the idle guard.
 */
#include "app/features/school_auth/presentation/widgets/classroom_guard_hosts.h"

#include "app/features/school_auth/presentation/providers/lab_guard_providers.h"
#include "app/features/school_auth/presentation/widgets/idle_warning_host.h"
#include "app/features/school_auth/presentation/widgets/lab_close_warning_host.h"
#include "app/features/school_auth/presentation/widgets/lab_input_listener.h"

QWidget *wrapInClassroomGuards(ProviderContainer &container, QWidget *view, std::function<Navigator *()> rootNavigator)
{
    std::shared_ptr<LabSessionGuard> idle = container.read(labSessionGuardProvider);
    std::shared_ptr<LabWindowCloseGuard> close = container.read(labWindowCloseGuardProvider);
    auto *closeHost = new LabCloseWarningHost(rootNavigator, view, close);
    auto *idleHost = new IdleWarningHost(rootNavigator, closeHost, idle);
    // The input callback holds only a weak reference; once the guard is gone, input is simply
    // dropped.
    std::weak_ptr<LabSessionGuard> weakIdle = idle;
    return new LabInputListener(idleHost, [weakIdle]() {
        if (auto guard = weakIdle.lock())
            guard->recordInput();
    });
}

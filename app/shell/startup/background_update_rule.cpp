#include "app/shell/startup/background_update_rule.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/desktop_updater_provider.h"
#include "app/core/providers/classroom_workstation_provider.h"

#include <QTimer>

#include <memory>

bool shouldCheckForUpdatesInBackground(const SessionState &session, std::optional<bool> isClassroomWorkstation)
{
    const bool eligible = session.status == SessionStatus::unauthenticated
        || (session.status == SessionStatus::ready && !session.isStudent);
    return eligible && isClassroomWorkstation == false;
}

namespace {
void applyRule(ProviderContainer &container, const SessionState &session, const AsyncValue<bool> &workstation)
{
    // A failed query leaves the answer unknown, which counts as a workstation.
    if (!shouldCheckForUpdatesInBackground(session, workstation.valueOrNull()))
        return;
    const std::shared_ptr<DesktopUpdater> updater = container.read(desktopUpdaterProvider);
    spawnGuarded([updater]() { return updater->checkInBackground(); });
}
} // namespace

void runBackgroundUpdateRule(ProviderContainer &container, const SessionState &session)
{
    const AsyncValue<bool> workstation = container.read(isClassroomWorkstationProvider);
    if (!workstation.isLoading()) {
        applyRule(container, session, workstation);
        return;
    }
    // The machine-wide setting is still being read: decide once it answers. The subscription lives in its
    // own listener and goes with the first answer (or with the container).
    auto subscription = std::make_shared<std::optional<Subscription>>();
    auto answered = std::make_shared<bool>(false);
    *subscription = container.listen<AsyncValue<bool>>(
        isClassroomWorkstationProvider, [&container, session, subscription, answered](const AsyncValue<bool> &next) {
            if (next.isLoading() || *answered)
                return;
            *answered = true;
            applyRule(container, session, next);
            // Not from inside its own listener: cancelled on the next turn.
            QTimer::singleShot(0, [subscription] { subscription->reset(); });
        });
}

/*
 * Decides whether the current session allows a background update check and, if it does, starts the
 * desktop updater's check in a guarded background task.
 */
#include "app/core/app/background_update_rule.h"

#include "app/core/app/guarded_zone.h"
#include "app/core/providers/desktop_updater_provider.h"
#include "app/core/router/pupil_stand_ins.h"

bool shouldCheckForUpdatesInBackground(const SessionState &session, std::optional<bool> isClassroomWorkstation)
{
    const bool eligible = session.status == SessionStatus::unauthenticated
        || (session.status == SessionStatus::ready && !session.isStudent);
    // An unknown classroom-workstation answer (nullopt) blocks the check just like true does; only
    // a known false lets it through.
    return eligible && isClassroomWorkstation == false;
}

void runBackgroundUpdateRule(ProviderContainer &container, const SessionState &session)
{
    if (!shouldCheckForUpdatesInBackground(session, container.read(isClassroomWorkstationStandInProvider)))
        return;
    const std::shared_ptr<DesktopUpdater> updater = container.read(desktopUpdaterProvider);
    spawnGuarded([updater]() { return updater->checkInBackground(); });
}

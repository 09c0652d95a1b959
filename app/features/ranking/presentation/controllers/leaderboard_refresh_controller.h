#pragma once

#include "app/core/providers/container_link.h"
#include "app/core/providers/provider_container.h"
#include "app/core/utils/notifier.h"

#include <qcoro/qcorotask.h>

#include <memory>

class AppClock;

// What a manual refresh of the ranking did.
struct LeaderboardRefreshOutcome {
    enum class Kind { refreshed, failed, throttled };
    Kind kind = Kind::refreshed;
    // For throttled: the seconds left before the next manual refresh may run.
    int waitSeconds = 0;
    bool operator==(const LeaderboardRefreshOutcome &) const = default;
};

struct LeaderboardRefreshState {
    bool running = false;
    bool operator==(const LeaderboardRefreshState &) const = default;
};

// The header's refresh: at most one manual refresh a minute (counted from the last successful one); the
// board is fetched again and the old one stays shown until the new one is there.
class LeaderboardRefreshController : public Notifier<LeaderboardRefreshState> {
    Q_OBJECT
public:
    static constexpr int spacingSeconds = 60;

    LeaderboardRefreshController(ContainerLink link, std::shared_ptr<AppClock> clock);

    QCoro::Task<LeaderboardRefreshOutcome> refresh();

    // "Please wait 30 seconds before refreshing again."
    static QString waitMessage(int seconds);

private:
    ContainerLink link_;
    std::shared_ptr<AppClock> clock_;
};

// One per ranking view.
extern const Provider<std::shared_ptr<LeaderboardRefreshController>> leaderboardRefreshControllerProvider;

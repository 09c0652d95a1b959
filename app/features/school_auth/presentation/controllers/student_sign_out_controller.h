#pragma once

#include "app/core/network/network_info.h"
#include "app/core/session/pupil_sessions.h"
#include "app/core/session/session_epoch.h"
#include "app/core/session/session_lifecycle_service.h"
#include "app/core/session/session_state.h"
#include "app/core/utils/notifier.h"
#include "app/platform/timer_factory.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// `signedOut`: the session was ended, or had already ended or changed. `needsConfirm`: something is still
// unsent and the session runs on.
enum class SignOutResult { signedOut, needsConfirm };

// Signs a pupil out after trying to upload what is unsent, and counts what would be lost. Its state is true
// while an upload runs.
class StudentSignOutController : public Notifier<bool> {
public:
    struct Dependencies {
        std::shared_ptr<INetworkInfo> network;
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<SessionEpoch> epoch;
        // The pupil session's upload and counts, and the holder that ends it. Weak: both live for the whole run,
        // and a controller kept by a waiting screen must not extend them. Gone, they count nothing and end nothing.
        std::weak_ptr<PupilSessions> pupils;
        std::weak_ptr<SessionLifecycleService> session;
    };

    static constexpr std::chrono::seconds reachabilityLimit{2};

    explicit StudentSignOutController(Dependencies dependencies, QObject *parent = nullptr);

    bool uploading() const { return state(); }

    // Uploads, counts, and ends the session when nothing is unsent; otherwise keeps a pending confirmation. The
    // pupil has confirmed the sign-out when this is called.
    QCoro::Task<SignOutResult> prepare();
    // Ends the session if the pending confirmation still belongs to the current session.
    QCoro::Task<void> confirm();
    void cancel() { pending_.reset(); }
    bool hasPendingConfirmation() const { return pending_.has_value(); }
    // Uploads, counts, ends the session with `reason` whatever is unsent, and yields the count.
    QCoro::Task<int> silent(SessionEndReason reason);

private:
    QCoro::Task<int> upload();
    static QCoro::Task<void> endSession(Dependencies d, SessionEndReason reason);

    Dependencies d_;
    std::optional<qint64> pending_;
};

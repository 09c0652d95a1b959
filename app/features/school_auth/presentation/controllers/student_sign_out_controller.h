#pragma once

#include "app/core/session/pupil_sessions.h"
#include "app/core/session/session_epoch.h"
#include "app/core/session/session_lifecycle_service.h"
#include "app/core/session/session_state.h"
#include "app/core/utils/notifier.h"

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
        std::shared_ptr<SessionEpoch> epoch;
        // The pupil session, which uploads and counts what is unsent, and the holder that ends it. Weak: both live for the whole run,
        // and a controller kept by a waiting screen must not extend them. Gone, they count nothing and end nothing.
        std::weak_ptr<PupilSessions> pupils;
        std::weak_ptr<SessionLifecycleService> session;
    };

    explicit StudentSignOutController(Dependencies dependencies, QObject *parent = nullptr);

    bool uploading() const { return state(); }

    // Uploads, counts, and ends the session when nothing is unsent; otherwise keeps a pending confirmation. The
    // pupil has confirmed the sign-out when this is called: the confirmation is kept for the next start until the
    // session ends or the pupil chooses to stay.
    QCoro::Task<SignOutResult> prepare();
    // Ends the session if the pending confirmation still belongs to the current session.
    QCoro::Task<void> confirm();
    // The pupil chose to stay signed in: the sign-out is withdrawn.
    void cancel();
    // Nobody answered (the question went with its view): the confirmation stays recorded for the next start.
    void forget() { pending_.reset(); }
    bool hasPendingConfirmation() const { return pending_.has_value(); }
    // Uploads, counts, ends the session with `reason` whatever is unsent, and yields the count.
    QCoro::Task<int> silent(SessionEndReason reason);

private:
    // The pupil session's upload and count, with this controller's state true while the upload runs.
    QCoro::Task<int> upload();
    static QCoro::Task<void> endSession(Dependencies d, SessionEndReason reason);

    Dependencies d_;
    std::optional<qint64> pending_;
};

#pragma once

#include "app/core/session/session_state.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The pupil sessions as the rest of the program reaches them: the sign-in prepares and starts one, the sign-out
// counts and uploads the unsent progress, and the personal session's steps hand over the pupil's onboarding and
// end. The shell builds the one implementation and hands it out.
class PupilSessions {
public:
    virtual ~PupilSessions() = default;
    // Waits for the session end in flight and signs out a leftover personal account; true when a pupil sign-in
    // may go on.
    virtual QCoro::Task<bool> prepareStudentSignIn() = 0;
    // Starts or restores the pupil `userId`; completes when the pupil is routed or the start has failed.
    virtual QCoro::Task<void> startStudentSession(QString userId) = 0;
    // Progress rows changed since the pupil session started that are not uploaded yet.
    virtual QCoro::Task<int> pendingSyncCount() = 0;
    // The sign-out's upload and count: when the internet answers within 2 s, the sync and the resend of unsent
    // competition answers (at most 5 s, `uploading` told before and after); then the progress rows changed since
    // the pupil session started that are still unsent, plus the competition answers not yet accepted. A failed
    // check or count counts 1, so the pupil is asked before anything is discarded. Never fails.
    virtual QCoro::Task<int> uploadAndCount(std::function<void(bool uploading)> uploading) = 0;
    // The pupil confirmed the sign-out: kept until the session has ended or the pupil chose to stay, so that a
    // start finds it and finishes the sign-out (or asks again) before any page of the pupil shows.
    virtual void signOutConfirmed() = 0;
    // The pupil chose to stay signed in (something is still unsent and the pupil was asked): no start finishes it.
    virtual void signOutWithdrawn() = 0;
    // "completed" reached during a pupil session: ready, with the pupil's live features.
    virtual void registrationCompleted() = 0;
    // The pupil half of a session end, after the token was cleared: the revocation of `tokenToRevoke` (none when
    // the token was rejected) and the end event, counted before the wipe.
    virtual QCoro::Task<void> endStudentSession(std::optional<QString> tokenToRevoke, std::optional<SessionEndReason> reason) = 0;
    // Stops the pupil's background work (the snapshot retrier) while the live features stop.
    virtual void stopBackgroundWork() = 0;
};

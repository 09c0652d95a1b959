/*
 * Runs a pupil's session from its start to its end. startStudentSession waits for any running
 * teardown, raises the session epoch and publishes authenticating. It then finishes a sign-out the
 * pupil confirmed earlier, routes from the cached account while the snapshot loads in the
 * background, or loads the account and falls back to a SnapshotRetry. After each await the
 * coroutines test the epoch they started with and stop when the test fails. The shared detached_
 * flag and QPointer guards let coroutines that outlive the flow or its container end quietly.
 */
#include "app/shell/session/student_session_flow.h"

#include "app/core/utils/guarded_zone.h"
#include "app/shell/session/student_progress_upload.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/wait_at_most.h"

StudentSessionFlow::StudentSessionFlow(Dependencies dependencies, QObject *parent) : QObject(parent), d_(std::move(dependencies)) {}

StudentSessionFlow::~StudentSessionFlow() { cancelRetry(); }

QCoro::Task<bool> StudentSessionFlow::prepareStudentSignIn()
{
    // A copy held in the coroutine frame, so the dependencies stay usable across the awaits even
    // when the flow is gone.
    Dependencies d = d_;
    QCoro::Task<void> teardown = d.awaitTeardown();
    co_await std::move(teardown);
    // A sign-in from the form is the pupil's own: no sign-out left from an earlier session may end it.
    if (d.pendingSignOut)
        d.pendingSignOut->clear();
    // With no personal user there is nothing to sign out and the start may go on.
    if (!d.hasPersonalUser())
        co_return true;
    std::exception_ptr failure;
    bool signedOut = false;
    try {
        QCoro::Task<bool> signOut = d.signOutPersonal();
        signedOut = co_await std::move(signOut);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppLogger::w(QStringLiteral("StudentSessionFlow: leftover Firebase sign-out failed: ") + exceptionText(failure));
        // A thrown sign-out is logged and reads the same as a sign-out that returned false.
        co_return false;
    }
    co_return signedOut;
}

void StudentSessionFlow::followTokenClears()
{
    // Repeated starts keep a single listener.
    if (tokenClears_.active())
        return;
    // The clearing done by a session end itself arrives after the state is unauthenticated and starts nothing.
    const QPointer<StudentSessionFlow> self(this);
    tokenClears_ = d_.tokens()->studentTokenCleared().listen([self](const std::monostate &) {
        if (self)
            self->tokenCleared();
    });
}

QCoro::Task<void> StudentSessionFlow::startStudentSession(QString userId)
{
    followTokenClears();
    Dependencies d = d_;
    QPointer<StudentSessionFlow> self(this);
    // Copied before the await, so the flag can still be read when the flow has been destroyed
    // meanwhile; self is tested first.
    const std::shared_ptr<bool> detached = detached_;
    QCoro::Task<void> teardown = d.awaitTeardown();
    co_await std::move(teardown);
    if (!self || *detached)
        co_return;
    // Each start raises the epoch, so a start still running from before fails its next epoch test,
    // as on the error path below.
    const qint64 epoch = d.epoch->bump();
    auto live = [self, epoch]() { return self && self->current(epoch); };
    const auto started = d.clock->elapsed();
    d.publishSession(SessionState{SessionStatus::authenticating, userId, true, std::nullopt});
    // Milliseconds since the start, reported with each restore event below.
    auto elapsedMs = [d, started]() { return static_cast<qint64>((d.clock->elapsed() - started).count()); };

    std::exception_ptr failure;
    try {
        // Runs before anything reads the local stores, so another learner's data is wiped before
        // this pupil's cached account is read.
        QCoro::Task<void> wiping = d.teardown->wipeIfAnotherUser(userId);
        co_await std::move(wiping);
        if (!live())
            co_return;
        // Only a sign-out recorded for this same user is finished here.
        if (d.pendingSignOut && d.pendingSignOut->userId() == userId) {
            QCoro::Task<SignOutFinish> finishing = self->finishSignOut(userId, epoch);
            const SignOutFinish finished = co_await std::move(finishing);
            // Either the session ended or this start is no longer current; a false ended means the
            // pupil stays signed in.
            if (finished.ended || !live())
                co_return;
            // With a loaded account the snapshot routes the pupil; without one the start goes on
            // through the cache and the back end as usual.
            if (finished.snapshot) {
                d.events->sessionRestore(StudentRestoreSource::snapshot, elapsedMs());
                QCoro::Task<void> merged = self->onSnapshotMerged(*finished.snapshot, epoch);
                co_await std::move(merged);
                co_return;
            }
        }
        const std::shared_ptr<StudentAuthRepository> repository = d.repository();
        QCoro::Task<std::optional<StudentAccount>> reading = repository->cachedAccount(userId);
        const std::optional<StudentAccount> cached = co_await std::move(reading);
        if (!live())
            co_return;
        // An onboarded cached account routes at once; a cached account that still needs onboarding
        // waits for the back end's copy below.
        if (cached && !cached->needsOnboarding()) {
            QCoro::Task<void> routing = self->routeStudent(*cached, epoch);
            co_await std::move(routing);
            d.events->sessionRestore(StudentRestoreSource::cache, elapsedMs());
            if (live()) {
                QCoro::Task<void> background = self->loadSnapshot(userId, epoch);
                // Spawned rather than awaited, so the start ends as soon as the pupil is routed; a
                // failed load there hands over to the retry.
                spawnGuarded(std::move(background));
            }
            co_return;
        }
        QCoro::Task<Result<StudentAccount>> loading = repository->loadAccount(userId);
        const Result<StudentAccount> loaded = co_await std::move(loading);
        if (!live())
            co_return;
        // This path reports one restore event: snapshot when the account loaded, failed when it
        // did not.
        d.events->sessionRestore(loaded ? StudentRestoreSource::snapshot : StudentRestoreSource::failed, elapsedMs());
        if (loaded) {
            QCoro::Task<void> merged = self->onSnapshotMerged(*loaded, epoch);
            co_await std::move(merged);
        } else if (!cached) {
            // Nothing routes the pupil without an account, but what they kept and never sent is theirs: with any
            // of it, the session stays on the stored token until the back end answers again.
            QCoro::Task<int> counting = countUnsentProgress(self->unsentProgress().count);
            const int unsent = co_await std::move(counting);
            if (!live())
                co_return;
            // With nothing unsent the session ends; with, say, 2 rows and 1 answer unsent the
            // token is kept and the retry loads the account later.
            if (unsent == 0) {
                QCoro::Task<void> ending = d.endSession(SessionEndReason::restoreFailed);
                co_await std::move(ending);
            } else {
                AppLogger::w(QStringLiteral("StudentSessionFlow: the account cannot be loaded and %1 unsent item(s) are kept; "
                                            "trying again when the back end answers").arg(unsent));
                self->retrySnapshot(userId, epoch);
            }
        } else {
            // A cached account that needs onboarding publishes needsStudentOnboarding through
            // routeStudent, while the retry keeps trying to load the snapshot.
            QCoro::Task<void> routing = self->routeStudent(*cached, epoch);
            co_await std::move(routing);
            if (live())
                self->retrySnapshot(userId, epoch);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A container going away ends nothing: the session is kept for the next start.
    if (failure && !*detached) {
        AppLogger::e(QStringLiteral("StudentSessionFlow: student start failed"), exceptionText(failure));
        // Only the start whose epoch is still current ends the session, so a failure in an older
        // start never ends a newer one.
        if (d.epoch->value() == epoch) {
            QCoro::Task<void> ending = d.endSession(SessionEndReason::error);
            co_await std::move(ending);
        }
    }
}

// ended is true when the session was ended or this start is no longer current, and the caller
// stops; false with an account when the pupil stays and the snapshot loaded, false without one
// when it did not.
QCoro::Task<StudentSessionFlow::SignOutFinish> StudentSessionFlow::finishSignOut(QString userId, qint64 epoch)
{
    Dependencies d = d_;
    QPointer<StudentSessionFlow> self(this);
    auto live = [self, epoch]() { return self && self->current(epoch); };
    AppLogger::i(QStringLiteral("StudentSessionFlow: finishing the sign-out the last run confirmed"));
    const std::shared_ptr<StudentAuthRepository> repository = d.repository();
    QCoro::Task<Result<StudentAccount>> loading = repository->loadAccount(userId);
    const Result<StudentAccount> loaded = co_await std::move(loading);
    if (!live())
        co_return SignOutFinish{true, std::nullopt};
    int unsent = 1;
    if (loaded) {
        d.markSnapshotMerged(epoch);
        // No uploading callback: nothing is told while the upload runs.
        QCoro::Task<int> counting = self->uploadAndCount({});
        unsent = co_await std::move(counting);
    } else {
        // Nothing can be uploaded without the snapshot: what is unsent stays unless the pupil lets it go.
        AppLogger::w(QStringLiteral("StudentSessionFlow: the back end is out of reach; counting what is unsent"));
        QCoro::Task<int> counting = countUnsentProgress(self->unsentProgress().count);
        unsent = co_await std::move(counting);
    }
    if (!live())
        co_return SignOutFinish{true, std::nullopt};
    // With nothing unsent the pupil is not asked and the end goes ahead.
    if (unsent != 0) {
        AppLogger::w(QStringLiteral("StudentSessionFlow: %1 unsent item(s) at the sign-out; asking the pupil").arg(unsent));
        std::optional<bool> signOutAnyway;
        // With no question set, signOutAnyway stays empty and is handled as unanswered below.
        if (d.askSignOutAnyway) {
            QCoro::Task<ProgressOwner> naming = self->progressOwner(userId, loaded ? std::optional<StudentAccount>(*loaded) : std::nullopt);
            const ProgressOwner owner = co_await std::move(naming);
            if (!live())
                co_return SignOutFinish{true, std::nullopt};
            QCoro::Task<std::optional<bool>> asking = d.askSignOutAnyway(owner);
            signOutAnyway = co_await std::move(asking);
        }
        if (!live())
            co_return SignOutFinish{true, std::nullopt};
        // Only an explicit true goes on to the end below.
        if (!signOutAnyway || !*signOutAnyway) {
            // Unanswered, the confirmation stays for the next start; answered, the pupil stays signed in.
            if (signOutAnyway)
                self->signOutWithdrawn();
            co_return SignOutFinish{false, loaded ? std::optional<StudentAccount>(*loaded) : std::nullopt};
        }
    }
    QCoro::Task<void> ending = d.endSession(SessionEndReason::signOut);
    co_await std::move(ending);
    co_return SignOutFinish{true, std::nullopt};
}

// The name the question shows: the display name when not blank, and the remembered school only
// when it can be the account's: no account, an account without an institution, or a matching
// institution id. An account at institution 7 while school 9 is remembered gets no school.
QCoro::Task<ProgressOwner> StudentSessionFlow::progressOwner(QString userId, std::optional<StudentAccount> loaded) const
{
    const std::shared_ptr<StudentAuthRepository> repository = d_.repository();
    std::optional<StudentAccount> account = std::move(loaded);
    if (!account) {
        QCoro::Task<std::optional<StudentAccount>> reading = repository->cachedAccount(userId);
        account = co_await std::move(reading);
    }
    ProgressOwner owner;
    if (account && !account->displayName.trimmed().isEmpty())
        owner.name = account->displayName;
    const std::optional<InstitutionInfo> school = repository->rememberedSchool();
    const bool theirs = !account || !account->institutionId || (school && school->id == *account->institutionId);
    if (school && theirs && !school->name.trimmed().isEmpty())
        owner.school = school->name;
    co_return owner;
}

QCoro::Task<void> StudentSessionFlow::routeStudent(StudentAccount account, qint64 epoch)
{
    Dependencies d = d_;
    QPointer<StudentSessionFlow> self(this);
    if (account.needsOnboarding()) {
        d.publishSession(SessionState{SessionStatus::needsStudentOnboarding, account.id, true, std::nullopt});
        co_return;
    }
    // Already ready, for example after the cache route ran first: a later snapshot merge neither
    // publishes again nor restarts the live features.
    if (d.sessionState().status == SessionStatus::ready)
        co_return;
    std::exception_ptr failure;
    bool inTime = true;
    try {
        QCoro::Task<void> firstRow = d.firstLocalUser();
        // A missing row only delays: after a time-out or a failure the pupil is still published
        // ready.
        QCoro::Task<bool> waiting = waitAtMost(std::move(firstRow), localUserLimit, d.timers);
        inTime = co_await std::move(waiting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        AppLogger::w(QStringLiteral("StudentSessionFlow: student row not ready: ") + exceptionText(failure));
    else if (!inTime)
        AppLogger::w(QStringLiteral("StudentSessionFlow: student row not ready: TimeoutException after 2 s"));
    // Checked after the wait, since a newer start may have begun during it.
    if (!self || !self->current(epoch))
        co_return;
    d.publishSession(SessionState{SessionStatus::ready, account.id, true, std::nullopt});
    d.live->start();
}

QCoro::Task<void> StudentSessionFlow::onSnapshotMerged(StudentAccount account, qint64 epoch)
{
    if (!current(epoch))
        co_return;
    d_.markSnapshotMerged(epoch);
    d_.startSyncListening();
    QCoro::Task<void> routing = routeStudent(std::move(account), epoch);
    co_await std::move(routing);
}

QCoro::Task<void> StudentSessionFlow::loadSnapshot(QString userId, qint64 epoch)
{
    QPointer<StudentSessionFlow> self(this);
    std::shared_ptr<StudentAuthRepository> repository = d_.repository();
    QCoro::Task<Result<StudentAccount>> loading = repository->loadAccount(userId);
    const Result<StudentAccount> loaded = co_await std::move(loading);
    if (!self || !self->current(epoch))
        co_return;
    if (loaded) {
        QCoro::Task<void> merged = self->onSnapshotMerged(*loaded, epoch);
        co_await std::move(merged);
    } else {
        // A failed background load hands over to the retry schedule.
        self->retrySnapshot(userId, epoch);
    }
}

void StudentSessionFlow::retrySnapshot(QString userId, qint64 epoch)
{
    // Only one retrier at a time; an earlier one is cancelled and deleted.
    cancelRetry();
    QPointer<StudentSessionFlow> self(this);
    std::shared_ptr<StudentAuthRepository> repository = d_.repository();
    std::shared_ptr<SessionEpoch> epochs = d_.epoch;
    auto attempt = [self, repository, epochs, userId, epoch]() -> QCoro::Task<bool> {
        // True ends the retry: once the epoch has moved on, nothing this start began should be
        // loaded.
        if (epochs->value() != epoch)
            co_return true;
        QCoro::Task<Result<StudentAccount>> loading = repository->loadAccount(userId);
        const Result<StudentAccount> loaded = co_await std::move(loading);
        if (epochs->value() != epoch || !self)
            co_return true;
        // False asks for another attempt; a thrown load counts the same inside SnapshotRetry.
        if (!loaded)
            co_return false;
        QCoro::Task<void> merged = self->onSnapshotMerged(*loaded, epoch);
        co_await std::move(merged);
        co_return true;
    };
    // Parented to the flow, so it is destroyed with it if cancelRetry has not removed it first.
    retry_ = new SnapshotRetry(d_.network(), attempt, d_.timers, this);
    retry_->start();
}

void StudentSessionFlow::cancelRetry()
{
    if (retry_) {
        // Cancelled before the deferred deletion, so an attempt still in flight arms no further
        // timer.
        retry_->cancel();
        retry_->deleteLater();
    }
    retry_ = nullptr;
}

QCoro::Task<int> StudentSessionFlow::pendingSyncCount()
{
    QCoro::Task<int> counting = d_.countPendingSync();
    co_return co_await std::move(counting);
}

UnsentProgress StudentSessionFlow::unsentProgress() const
{
    Dependencies d = d_;
    UnsentProgress parts;
    parts.network = d.network;
    parts.timers = d.timers;
    parts.upload = [d]() { return uploadStudentProgress(d.syncNow, d.resendUnsentAnswers, d.timers); };
    // Copies only: the count must not reach back into a flow that may be gone.
    parts.count = [d]() -> QCoro::Task<int> {
        QCoro::Task<int> counting = d.countPendingSync();
        const int rows = co_await std::move(counting);
        // Progress rows plus competition answers: 2 rows and 1 answer count 3.
        co_return rows + d.unsentAnswerCount();
    };
    return parts;
}

QCoro::Task<int> StudentSessionFlow::uploadAndCount(std::function<void(bool uploading)> uploading)
{
    return uploadAndCountUnsent(unsentProgress(), std::move(uploading));
}

void StudentSessionFlow::signOutConfirmed()
{
    const SessionState state = d_.sessionState();
    // Recorded only for a pupil's session with a known user; the next start of that user finishes
    // it.
    if (d_.pendingSignOut && state.isStudent && state.userId)
        d_.pendingSignOut->record(*state.userId);
}

void StudentSessionFlow::signOutWithdrawn()
{
    if (d_.pendingSignOut)
        d_.pendingSignOut->clear();
}

void StudentSessionFlow::detach()
{
    *detached_ = true;
    // Coroutines still running see the flag and end nothing; the token listener and the retry stop
    // now.
    tokenClears_.cancel();
    cancelRetry();
}

void StudentSessionFlow::registrationCompleted()
{
    const SessionState state = d_.sessionState();
    if (!state.userId)
        return;
    d_.publishSession(SessionState{SessionStatus::ready, state.userId, true, std::nullopt});
    d_.live->start();
}

void StudentSessionFlow::tokenCleared()
{
    // A cleared token ends only a pupil's session; in any other state it is ignored.
    if (!d_.sessionState().isStudent)
        return;
    QCoro::Task<void> ending = d_.endSession(SessionEndReason::tokenRejected);
    // Spawned, since the signal handler cannot await the end.
    spawnGuarded(std::move(ending));
}

QCoro::Task<void> StudentSessionFlow::endStudentSession(std::optional<QString> tokenToRevoke, std::optional<SessionEndReason> reason)
{
    Dependencies d = d_;
    if (tokenToRevoke) {
        const std::shared_ptr<StudentAuthRepository> repository = d.repository();
        QCoro::Task<void> revoking = repository->revokeToken(*tokenToRevoke);
        // Revoked in the background, so the end never waits on the back end.
        spawnGuarded(std::move(revoking));
    }
    // Counted before the wipe; an end never waits on a failed count.
    QCoro::Task<int> counting = countOr([this]() { return pendingSyncCount(); }, 0,
                                        QStringLiteral("StudentSessionFlow: could not count unsent progress: "));
    // A failed count is logged and reported as 0 in the end event.
    const int count = co_await std::move(counting);
    // Without a reason the end is reported as a sign-out.
    d.events->sessionEnd(reason.value_or(SessionEndReason::signOut), count);
}

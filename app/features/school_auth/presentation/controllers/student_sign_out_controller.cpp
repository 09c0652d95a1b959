/*
 * Ties every sign-out attempt to the session epoch read at its start, so a session that ended or
 * changed during the upload is never ended by it. prepare and silent share upload and the static
 * endSession, which work on copied dependencies. prepare may leave pending_ for a later confirm or
 * cancel, and each of those clears it before acting.
 */
#include "app/features/school_auth/presentation/controllers/student_sign_out_controller.h"

StudentSignOutController::StudentSignOutController(Dependencies dependencies, QObject *parent)
    : Notifier(false, parent), d_(std::move(dependencies))
{
}

QCoro::Task<int> StudentSignOutController::upload()
{
    // Copies: the controller may go while this runs.
    Dependencies d = d_;
    const LivenessToken self = aliveToken();
    std::shared_ptr<PupilSessions> pupils = d.pupils.lock();
    if (!pupils)
        co_return 0; // no pupil sessions in this run: nothing of a pupil to count
    // The listener checks self because the upload may report progress after the controller has
    // gone.
    QCoro::Task<int> counting = pupils->uploadAndCount([this, self](bool running) {
        if (self)
            setState(running);
    });
    co_return co_await std::move(counting);
}

QCoro::Task<void> StudentSignOutController::endSession(Dependencies d, SessionEndReason reason)
{
    if (std::shared_ptr<SessionLifecycleService> session = d.session.lock()) {
        QCoro::Task<void> ending = session->endSession(reason);
        co_await std::move(ending);
    }
}

QCoro::Task<SignOutResult> StudentSignOutController::prepare()
{
    Dependencies d = d_;
    const LivenessToken self = aliveToken();
    const qint64 epoch = d.epoch->value();
    if (std::shared_ptr<PupilSessions> pupils = d.pupils.lock())
        pupils->signOutConfirmed();
    QCoro::Task<int> counting = upload();
    const int count = co_await std::move(counting);
    // Example: epoch 7 read before the upload and 8 after it means another session began, so
    // nothing is ended and signedOut is returned.
    if (d.epoch->value() == epoch) {
        if (count != 0) {
            if (self)
                pending_ = epoch;
            co_return SignOutResult::needsConfirm;
        }
        QCoro::Task<void> end = endSession(d, SessionEndReason::signOut);
        co_await std::move(end);
    }
    co_return SignOutResult::signedOut;
}

QCoro::Task<void> StudentSignOutController::confirm()
{
    // std::exchange clears the confirmation first, so a second confirm, or a cancel after it, does
    // nothing.
    const std::optional<qint64> pending = std::exchange(pending_, std::nullopt);
    if (!pending || d_.epoch->value() != *pending)
        co_return;
    QCoro::Task<void> end = endSession(d_, SessionEndReason::signOut);
    co_await std::move(end);
}

void StudentSignOutController::cancel()
{
    const std::optional<qint64> pending = std::exchange(pending_, std::nullopt);
    if (!pending || d_.epoch->value() != *pending)
        return;
    if (std::shared_ptr<PupilSessions> pupils = d_.pupils.lock())
        pupils->signOutWithdrawn();
}

QCoro::Task<int> StudentSignOutController::silent(SessionEndReason reason)
{
    Dependencies d = d_;
    const qint64 epoch = d.epoch->value();
    // Never throws: a failed check counts one unsent item.
    QCoro::Task<int> counting = upload();
    const int count = co_await std::move(counting);
    // Unlike prepare, a non-zero count does not stop the end.
    if (d.epoch->value() == epoch) {
        QCoro::Task<void> end = endSession(d, reason);
        co_await std::move(end);
    }
    co_return count;
}

#include "app/features/school_auth/presentation/controllers/student_sign_out_controller.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/wait_at_most.h"

namespace {

struct Reachability {
    bool reachable = false;
};

QCoro::Task<void> askReachable(std::shared_ptr<INetworkInfo> network, std::shared_ptr<Reachability> answer)
{
    QCoro::Task<bool> check = network->isConnected();
    answer->reachable = co_await std::move(check);
}

} // namespace

StudentSignOutController::StudentSignOutController(Dependencies dependencies, QObject *parent)
    : Notifier(false, parent), d_(std::move(dependencies))
{
}

QCoro::Task<int> StudentSignOutController::upload()
{
    // Copies: the controller may go while this runs.
    Dependencies d = d_;
    const LivenessToken self = aliveToken();
    std::exception_ptr failure;
    int count = 1;
    try {
        auto answer = std::make_shared<Reachability>();
        QCoro::Task<void> ask = askReachable(d.network, answer);
        QCoro::Task<bool> waiting = waitAtMost(std::move(ask), reachabilityLimit, d.timers);
        const bool inTime = co_await std::move(waiting);
        if (inTime && answer->reachable) {
            if (self)
                setState(true);
            std::exception_ptr uploadFailure;
            try {
                if (std::shared_ptr<PupilSessions> pupils = d.pupils.lock()) {
                    QCoro::Task<void> send = pupils->uploadStudentProgress();
                    co_await std::move(send);
                }
            } catch (...) {
                uploadFailure = std::current_exception();
            }
            if (self)
                setState(false);
            if (uploadFailure)
                std::rethrow_exception(uploadFailure);
        }
        count = 0;
        if (std::shared_ptr<PupilSessions> pupils = d.pupils.lock()) {
            QCoro::Task<int> pending = pupils->pendingSyncCount();
            count = co_await std::move(pending);
            count += pupils->unsentAnswerCount();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppLogger::w(QStringLiteral("StudentSignOutController: upload check failed: ") + exceptionText(failure));
        count = 1;
    }
    co_return count;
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
    if (d.epoch->value() == epoch) {
        if (count != 0) {
            if (std::shared_ptr<PupilSessions> pupils = d.pupils.lock())
                pupils->signOutWithdrawn();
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
    const std::optional<qint64> pending = std::exchange(pending_, std::nullopt);
    if (!pending || d_.epoch->value() != *pending)
        co_return;
    QCoro::Task<void> end = endSession(d_, SessionEndReason::signOut);
    co_await std::move(end);
}

QCoro::Task<int> StudentSignOutController::silent(SessionEndReason reason)
{
    Dependencies d = d_;
    const qint64 epoch = d.epoch->value();
    // upload() never throws: a failed check counts one unsent item.
    QCoro::Task<int> counting = upload();
    const int count = co_await std::move(counting);
    if (d.epoch->value() == epoch) {
        QCoro::Task<void> end = endSession(d, reason);
        co_await std::move(end);
    }
    co_return count;
}

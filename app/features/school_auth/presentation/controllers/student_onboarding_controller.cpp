/*
 * Saves a pupil's avatar choice and then advances the registration status, or ends the session on
 * cancel. The state goes to loading on entry, and back to data or to the failure when the work
 * ends; saving_ blocks overlapping presses between those two points.
 */
#include "app/features/school_auth/presentation/controllers/student_onboarding_controller.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/exception_wrapper.h"

StudentOnboardingController::StudentOnboardingController(Dependencies dependencies, QObject *parent)
    : Notifier(AsyncValue<std::monostate>::data({}), parent), d_(std::move(dependencies))
{
}

QCoro::Task<void> StudentOnboardingController::complete(QString avatarKey)
{
    // A second press while the first save runs, or a press after the session ended, saves nothing.
    if (saving_ || !d_.userId || !d_.userId())
        co_return;
    saving_ = true;
    setState(AsyncValue<std::monostate>::loading());
    // Checked after each wait: once the controller is gone, neither saving_ nor the state is
    // touched again.
    const LivenessToken alive = aliveToken();
    std::optional<Failure> failure;
    try {
        QCoro::Task<VoidResult> saving = d_.saveAvatar(avatarKey);
        const VoidResult saved = co_await std::move(saving);
        if (!alive)
            co_return;
        if (!saved) {
            failure = saved.error();
        } else {
            // Runs only after a successful save; an exception thrown here is caught below and
            // shown as the failure, just like one from the save.
            QCoro::Task<void> advancing = d_.advanceRegistrationStatus(QStringLiteral("completed"));
            co_await std::move(advancing);
        }
    } catch (...) {
        failure = failureFromException(std::current_exception(), QStringLiteral("StudentOnboardingController"));
    }
    if (!alive)
        co_return;
    saving_ = false;
    setState(failure ? AsyncValue<std::monostate>::error(*failure) : AsyncValue<std::monostate>::data({}));
}

QCoro::Task<void> StudentOnboardingController::cancel()
{
    QCoro::Task<void> ending = d_.endSession();
    co_await std::move(ending);
}

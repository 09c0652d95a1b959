#include "app/shell/session/session_exit_action.h"

#include "app/core/session/session_lifecycle_service.h"
#include "app/core/utils/app_logger.h"
#include "app/shared/widgets/modals/async_action_helper.h"
#include "app/shared/widgets/modals/confirm_dialog.h"

#include <exception>

SessionExitAction::SessionExitAction(Dependencies dependencies) : d_(std::move(dependencies)) {}

QCoro::Task<bool> SessionExitAction::signOut(QPointer<QWidget> from)
{
    Dependencies d = d_;
    if (!d.session->state().isStudent)
        return once([d, from]() { return personalSignOut(d, from, true); });
    return once([d, from]() -> QCoro::Task<bool> {
        QCoro::Task<bool> asking = d.pupilSignOut(from);
        const bool signedOut = co_await std::move(asking);
        // The pupil's sign-out has ended the session itself.
        if (signedOut && from)
            d.toSignIn();
        co_return signedOut;
    });
}

QCoro::Task<bool> SessionExitAction::leaveRegistration(QPointer<QWidget> from)
{
    Dependencies d = d_;
    return once([d, from]() { return personalSignOut(d, from, false); });
}

QCoro::Task<bool> SessionExitAction::deleteAccount(QPointer<QWidget> from, std::optional<QString> password)
{
    Dependencies d = d_;
    // The password lives only in this one call and goes with it.
    auto pending = std::make_shared<std::optional<QString>>(std::move(password));
    return once([d, from, pending]() {
        std::optional<QString> password = std::move(*pending);
        pending->reset();
        return removeAccount(d, from, std::move(password));
    });
}

QCoro::Task<bool> SessionExitAction::once(std::function<QCoro::Task<bool>()> exit)
{
    std::shared_ptr<bool> running = running_;
    if (*running)
        co_return false;
    *running = true;
    bool ended = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> exiting = exit();
        ended = co_await std::move(exiting);
    } catch (...) {
        failure = std::current_exception();
    }
    *running = false;
    if (failure)
        std::rethrow_exception(failure);
    co_return ended;
}

QCoro::Task<bool> SessionExitAction::personalSignOut(Dependencies d, QPointer<QWidget> from, bool ask)
{
    if (ask) {
        QCoro::Task<bool> asking = showConfirmDialog(from, QStringLiteral("Log Out"), QStringLiteral("Cancel"),
                                                     QStringLiteral("Are you sure you want to log out of your account?"),
                                                     QStringLiteral("Log Out"));
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !from)
            co_return false;
    }
    std::function<QCoro::Task<VoidResult>()> action = [signOut = d.signOut, timers = d.timers]() -> QCoro::Task<VoidResult> {
        // The pause comes first: a successful sign-out ends the session at once, and the card with it.
        QCoro::Task<void> pause = timers->sleep(signOutCardAtLeast);
        co_await std::move(pause);
        QCoro::Task<VoidResult> signingOut = signOut();
        co_return co_await std::move(signingOut);
    };
    QCoro::Task<bool> running = AsyncActionHelper::runAsync<void>(from, std::move(action), QStringLiteral("Logging out..."));
    const bool done = co_await std::move(running);
    if (!done)
        co_return false;
    QCoro::Task<void> ending = endAndShowSignIn(d, from);
    co_await std::move(ending);
    co_return true;
}

QCoro::Task<bool> SessionExitAction::removeAccount(Dependencies d, QPointer<QWidget> from, std::optional<QString> password)
{
    auto pending = std::make_shared<std::optional<QString>>(std::move(password));
    std::function<QCoro::Task<VoidResult>()> action = [remove = d.deleteAccount, pending]() {
        std::optional<QString> once = std::move(*pending);
        pending->reset();
        return remove(std::move(once));
    };
    QCoro::Task<bool> running = AsyncActionHelper::runAsync<void>(from, std::move(action), QStringLiteral("Deleting account..."));
    const bool deleted = co_await std::move(running);
    if (!deleted)
        co_return false;
    AppLogger::i(QStringLiteral("SessionExit: account deleted, ending the session."));
    QCoro::Task<void> ending = endAndShowSignIn(d, from);
    co_await std::move(ending);
    co_return true;
}

QCoro::Task<void> SessionExitAction::endAndShowSignIn(Dependencies d, QPointer<QWidget> from)
{
    QCoro::Task<void> ending = d.session->endSession();
    co_await std::move(ending);
    if (from)
        d.toSignIn();
}

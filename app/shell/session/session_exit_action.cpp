/*
 * Carries out the three session exits: sign-out, leaving a registration and account deletion. Each
 * goes through once, which refuses a second exit while one runs by using a flag shared with the
 * exits in flight. Each exit works on a copy of the dependencies, so it can outlive this object. A
 * personal sign-out asks, records the pending sign-out, and starts the session's end in the
 * background, held until the "Logging out..." card is done. It then ends the session and shows the
 * sign-in page. A pupil sign-out uploads what is unsent through the pupil's controller and asks a
 * second question when something is still unsaved.
 */
#include "app/shell/session/session_exit_action.h"

#include "app/core/session/session_lifecycle_service.h"
#include "app/core/sync/cycle_completion.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/guarded_zone.h"
#include "app/shared/widgets/modals/async_action_helper.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/loading_dialog.h"
#include "app/shared/widgets/modals/owned_dialog.h"
#include "app/shared/widgets/modals/saving_progress_dialog.h"
#include "app/shell/session/progress_not_saved_question.h"

#include <exception>

namespace {

// A confirmation also counts as no if the widget went while the dialog was open.
QCoro::Task<bool> askLogOut(QPointer<QWidget> from)
{
    QCoro::Task<bool> asking = showConfirmDialog(from, QStringLiteral("Log Out"), QStringLiteral("Cancel"),
                                                 QStringLiteral("Are you sure you want to log out of your account?"),
                                                 QStringLiteral("Log Out"));
    const bool confirmed = co_await std::move(asking);
    co_return confirmed && from;
}

} // namespace

SessionExitAction::SessionExitAction(Dependencies dependencies) : d_(std::move(dependencies)) {}

QCoro::Task<bool> SessionExitAction::signOut(QPointer<QWidget> from)
{
    // The copy is captured by value, so the exit keeps its collaborators if this object is
    // destroyed mid-exit.
    Dependencies d = d_;
    // Which path runs is decided by the session state at the moment of the call.
    if (!d.session->state().isStudent)
        return once([d, from]() { return personalSignOut(d, from); });
    return once([d, from]() -> QCoro::Task<bool> {
        QCoro::Task<bool> asking = pupilSignOut(d, from);
        const bool signedOut = co_await std::move(asking);
        // The sign-in page is shown only when the pupil really was signed out and the widget is
        // still there.
        if (signedOut && from)
            d.toSignIn();
        co_return signedOut;
    });
}

QCoro::Task<bool> SessionExitAction::leaveRegistration(QPointer<QWidget> from)
{
    Dependencies d = d_;
    return once([d, from]() { return personalLeave(d, from); });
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
    // A local copy of the shared flag keeps it alive even if this object goes during the wait.
    std::shared_ptr<bool> running = running_;
    // For example, a double click on "Log Out": the second call returns false at once without
    // asking.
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

QCoro::Task<bool> SessionExitAction::personalSignOut(Dependencies d, QPointer<QWidget> from)
{
    QCoro::Task<bool> asking = askLogOut(from);
    if (!co_await std::move(asking))
        co_return false;
    const std::optional<QString> leaving = d.session->state().userId;
    // Recorded before the account goes. It is cleared again below if the sign-out does not
    // succeed.
    if (d.pendingSignOut && leaving)
        d.pendingSignOut->record(*leaving);
    // The account goes first, so a window closed under the card leaves nobody signed in; the session's end starts
    // now, so the one the signed-out account brings joins it, and waits for the card's second.
    auto cardShown = std::make_shared<CycleCompletion>();
    auto accountWent = std::make_shared<bool>(false);
    // The background end gets a callback that returns only after cardShown completes, and it
    // reports whether the account went.
    spawnGuarded([holder = QPointer<SessionLifecycleService>(d.session.get()), cardShown, accountWent]() -> QCoro::Task<void> {
        if (!holder)
            co_return;
        QCoro::Task<void> ending = holder->endSession(SessionEndReason::signOut, [cardShown, accountWent]() -> QCoro::Task<bool> {
            QCoro::Task<void> shown = cardShown->wait();
            co_await std::move(shown);
            co_return *accountWent;
        });
        co_await std::move(ending);
    });
    std::function<QCoro::Task<VoidResult>()> action = [signOut = d.signOut, timers = d.timers]() -> QCoro::Task<VoidResult> {
        // The sleep starts before the sign-out, so the card lasts the longer of the two. A 300 ms
        // sign-out keeps the card for 1 s; a 2 s sign-out adds nothing.
        QCoro::Task<void> pause = timers->sleep(signOutCardAtLeast); // counts from now
        VoidResult result;
        std::exception_ptr failure;
        try {
            QCoro::Task<VoidResult> signingOut = signOut();
            result = co_await std::move(signingOut);
        } catch (...) {
            failure = std::current_exception();
        }
        // The pause is awaited even after a failure, so the card keeps its minimum either way.
        co_await std::move(pause);
        if (failure)
            std::rethrow_exception(failure);
        co_return result;
    };
    bool done = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> running = AsyncActionHelper::runAsync<void>(from, std::move(action), QStringLiteral("Logging out..."));
        done = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    *accountWent = done && !failure;
    // Completed on every path, including a throw, otherwise the background end's callback would
    // never return.
    cardShown->complete();
    if ((failure || !done) && d.pendingSignOut)
        d.pendingSignOut->clear(); // the account stays: so does the session
    if (failure)
        std::rethrow_exception(failure);
    if (!done)
        co_return false;
    QCoro::Task<void> ending = endAndShowSignIn(d, from);
    co_await std::move(ending);
    co_return true;
}

QCoro::Task<bool> SessionExitAction::personalLeave(Dependencies d, QPointer<QWidget> from)
{
    // The loading card is shown only with a live widget, and it is hidden after either outcome.
    const RouteHandle loading = from ? LoadingDialog::show(from) : nullptr;
    VoidResult result;
    std::exception_ptr failure;
    try {
        QCoro::Task<VoidResult> signingOut = d.signOut();
        result = co_await std::move(signingOut);
    } catch (...) {
        failure = std::current_exception();
    }
    if (from)
        LoadingDialog::hide(from, loading);
    // Unlike the personal sign-out, a throw here is logged and turned into false instead of being
    // rethrown.
    if (failure) {
        AppLogger::w(QStringLiteral("SessionExit: the registration's sign-out failed: ") + exceptionText(failure));
        co_return false;
    }
    if (!result)
        co_return false; // the learner stays on the step
    QCoro::Task<void> ending = endAndShowSignIn(d, from);
    co_await std::move(ending);
    co_return true;
}

QCoro::Task<bool> SessionExitAction::pupilSignOut(Dependencies d, QPointer<QWidget> from)
{
    QCoro::Task<bool> asking = askLogOut(from);
    if (!co_await std::move(asking))
        co_return false;

    // The controller stays alive across the waits.
    PupilSignOut pupil = d.pupilSignOut();
    std::shared_ptr<StudentSignOutController> controller = pupil.controller;
    // With no widget, the navigator is null, and no saving dialog can be shown on it.
    QPointer<Navigator> navigator = from ? Navigator::rootOf(from) : nullptr;
    QPointer<Route> saving;
    // Captured by reference and called twice, after prepare and in the cleanup. Once the saving
    // dialog is closed, the second call does nothing.
    auto closeSaving = [&]() {
        if (saving)
            OwnedDialog::closeRoute(navigator, saving);
    };

    std::exception_ptr failure;
    // Starts as true: a prepare that reports signedOut needs no second question.
    bool signedOut = true;
    try {
        saving = OwnedDialog::pushDialog(navigator, [](QWidget *) { return new SavingProgressDialog; });
        QCoro::Task<SignOutResult> preparing = controller->prepare();
        const SignOutResult result = co_await std::move(preparing);
        closeSaving();
        // The three answers map as follows: unanswered or a gone widget forgets, yes confirms the
        // sign-out, no cancels it.
        if (result != SignOutResult::signedOut) {
            QCoro::Task<std::optional<bool>> second = askProgressNotSaved(from);
            const std::optional<bool> signOutAnyway = co_await std::move(second);
            // A question nobody answered (its view went) ends nothing and withdraws nothing: the confirmed sign-out
            // stays recorded for the next start.
            if (!signOutAnyway || !from) {
                controller->forget();
                signedOut = false;
            } else if (*signOutAnyway) {
                QCoro::Task<void> confirming = controller->confirm();
                co_await std::move(confirming);
            } else {
                controller->cancel();
                signedOut = false;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    closeSaving();
    // Cancelled on every path after the waits; it ends the hold on the controller.
    pupil.keepAlive.cancel();
    if (failure)
        std::rethrow_exception(failure);
    co_return signedOut;
}

QCoro::Task<bool> SessionExitAction::removeAccount(Dependencies d, QPointer<QWidget> from, std::optional<QString> password)
{
    // The same single-use holder: the password is moved out when the action first runs.
    auto pending = std::make_shared<std::optional<QString>>(std::move(password));
    std::function<QCoro::Task<VoidResult>()> action = [remove = d.deleteAccount, pending]() {
        std::optional<QString> once = std::move(*pending);
        pending->reset();
        return remove(std::move(once));
    };
    QCoro::Task<bool> running = AsyncActionHelper::runAsync<void>(from, std::move(action), QStringLiteral("Deleting account..."));
    const bool deleted = co_await std::move(running);
    // A deletion that failed or was not confirmed leaves the session as it is.
    if (!deleted)
        co_return false;
    AppLogger::i(QStringLiteral("SessionExit: account deleted, ending the session."));
    QCoro::Task<void> ending = endAndShowSignIn(d, from);
    co_await std::move(ending);
    co_return true;
}

QCoro::Task<void> SessionExitAction::endAndShowSignIn(Dependencies d, QPointer<QWidget> from)
{
    // Called with no reason. The session's end finishes before the sign-in page is shown, and the
    // page is shown only while the widget lives.
    QCoro::Task<void> ending = d.session->endSession();
    co_await std::move(ending);
    if (from)
        d.toSignIn();
}

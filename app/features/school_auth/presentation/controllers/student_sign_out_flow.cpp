/*
 * Drives the sign-out dialogs around StudentSignOutController: a first question, the saving dialog
 * while prepare uploads, and a second question only when prepare reports unsent progress. Every
 * exit path closes the saving dialog and releases the controller listener before any exception is
 * rethrown, so a failure never leaves the dialog open or the controller held.
 */
#include "app/features/school_auth/presentation/controllers/student_sign_out_flow.h"

#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/owned_dialog.h"
#include "app/shared/widgets/modals/saving_progress_dialog.h"

#include <exception>

QCoro::Task<bool> runStudentSignOutFlow(QPointer<QWidget> view, ProviderContainer &container)
{
    QCoro::Task<bool> asking = showConfirmDialog(view, QStringLiteral("Log Out"), QStringLiteral("Cancel"),
                                                 QStringLiteral("Are you sure you want to log out of your account?"),
                                                 QStringLiteral("Log Out"));
    const bool confirmed = co_await std::move(asking);
    // A view that went during the question ends the flow, since there is nowhere to show the rest.
    if (!confirmed || !view)
        co_return false;

    // Keeps the controller alive across the waits.
    Subscription keepAlive = container.listen(studentSignOutControllerProvider,
                                              std::function<void(const std::shared_ptr<StudentSignOutController> &)>(
                                                  [](const std::shared_ptr<StudentSignOutController> &) {}));
    std::shared_ptr<StudentSignOutController> controller = container.read(studentSignOutControllerProvider);
    QPointer<Navigator> navigator = Navigator::rootOf(view);
    QPointer<Route> saving;
    // Captures saving by reference, so it closes whichever dialog was pushed, and does nothing if
    // none was.
    auto closeSaving = [&]() {
        if (saving)
            OwnedDialog::closeRoute(navigator, saving);
    };

    std::exception_ptr failure;
    bool signedOut = true;
    try {
        saving = OwnedDialog::pushDialog(navigator, [](QWidget *) { return new SavingProgressDialog; });
        QCoro::Task<SignOutResult> preparing = controller->prepare();
        const SignOutResult result = co_await std::move(preparing);
        // Closed before the second question so the two dialogs do not stack.
        closeSaving();
        if (result != SignOutResult::signedOut) {
            bool signOutAnyway = false;
            if (view) {
                QCoro::Task<bool> second = showConfirmDialog(view, QStringLiteral("Sign out anyway"), QStringLiteral("Stay signed in"),
                                                             QStringLiteral("Some progress isn't saved yet. Sign out anyway?"),
                                                             QStringLiteral("Progress not saved"));
                signOutAnyway = co_await std::move(second);
            }
            // A view that went meanwhile cancels too: the session must not end behind a question nobody saw.
            if (signOutAnyway && view) {
                QCoro::Task<void> confirming = controller->confirm();
                co_await std::move(confirming);
            } else {
                // Withdraws the sign-out and clears the pending confirmation; false tells the
                // caller the pupil stays signed in.
                controller->cancel();
                signedOut = false;
            }
        }
    } catch (...) {
        // Kept rather than rethrown here, so the cleanup below runs first.
        failure = std::current_exception();
    }
    closeSaving();
    keepAlive.cancel();
    if (failure)
        std::rethrow_exception(failure);
    // Also true when prepare found the session had already ended or changed.
    co_return signedOut;
}

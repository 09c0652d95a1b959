#pragma once

#include "app/core/session/pending_sign_out.h"
#include "app/core/session/session_exit.h"
#include "app/core/utils/failure.h"
#include "app/core/utils/subscription.h"
#include "app/features/school_auth/presentation/controllers/student_sign_out_controller.h"
#include "app/platform/timer_factory.h"

#include <functional>
#include <memory>

class SessionLifecycleService;

// The session exit behind every screen's "Log Out", "Delete" and a registration's way back.
class SessionExitAction final : public SessionExit {
public:
    // The pupil's sign-out controller, kept for as long as `keepAlive` lives.
    struct PupilSignOut {
        std::shared_ptr<StudentSignOutController> controller;
        Subscription keepAlive;
    };

    struct Dependencies {
        std::shared_ptr<SessionLifecycleService> session;
        // The personal account's sign-out and deletion (the password only for password accounts).
        std::function<QCoro::Task<VoidResult>()> signOut;
        std::function<QCoro::Task<VoidResult>(std::optional<QString> password)> deleteAccount;
        std::shared_ptr<TimerFactory> timers;
        // The confirmed sign-out, kept until its end has run (a window closed under the card cannot lose it).
        std::shared_ptr<PendingSignOut> pendingSignOut;
        // Taken when a pupil confirms the sign-out.
        std::function<PupilSignOut()> pupilSignOut;
        // Shows the sign-in page.
        std::function<void()> toSignIn;
    };

    // The shortest time the "Logging out..." card is shown, so the learner sees what happened.
    static constexpr std::chrono::seconds signOutCardAtLeast{1};

    explicit SessionExitAction(Dependencies dependencies);

    QCoro::Task<bool> signOut(QPointer<QWidget> from) override;
    QCoro::Task<bool> leaveRegistration(QPointer<QWidget> from) override;
    QCoro::Task<bool> deleteAccount(QPointer<QWidget> from, std::optional<QString> password) override;

private:
    // Runs `exit` unless another exit runs; false then.
    QCoro::Task<bool> once(std::function<QCoro::Task<bool>()> exit);
    static QCoro::Task<bool> personalSignOut(Dependencies d, QPointer<QWidget> from);
    static QCoro::Task<bool> personalLeave(Dependencies d, QPointer<QWidget> from);
    // The pupil's questions around the upload of what is unsent; true when the pupil was signed out (the session
    // has ended then).
    static QCoro::Task<bool> pupilSignOut(Dependencies d, QPointer<QWidget> from);
    static QCoro::Task<bool> removeAccount(Dependencies d, QPointer<QWidget> from, std::optional<QString> password);
    // The session's end after the account went, then the sign-in page.
    static QCoro::Task<void> endAndShowSignIn(Dependencies d, QPointer<QWidget> from);

    Dependencies d_;
    // Shared with the exits in flight, which may outlive this object.
    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

/*
 * Intercepts window closes while a pupil session is open on a desktop classroom workstation.
 * update decides whether to intercept, tells the window and subscribes to its close requests. Each
 * request runs the silent sign-out once at a time. The window is destroyed straight away when
 * nothing was left unsent or the sign-out failed. Otherwise the unsent count is published as state
 * and as an effect, and closeNow lets the view close after warning.
 */
#include "app/features/school_auth/presentation/controllers/lab_window_close_guard.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

#include <QPointer>

LabWindowCloseGuard::LabWindowCloseGuard(Dependencies dependencies, QObject *parent)
    : Notifier(LabCloseState{}, parent), d_(std::move(dependencies))
{
}

LabWindowCloseGuard::~LabWindowCloseGuard() = default;

void LabWindowCloseGuard::update(bool isDesktop, bool isWorkstation, const SessionState &session)
{
    // Any pupil status other than unauthenticated counts as open, unlike the idle guard's narrower
    // check.
    const bool pupilOpen = session.isStudent && session.status != SessionStatus::unauthenticated;
    const auto inputs = std::make_tuple(isDesktop, isWorkstation, pupilOpen);
    if (inputs_ == inputs)
        return;
    inputs_ = inputs;
    // The old listener and keep-alive are dropped before the interception is decided again.
    closeRequests_.cancel();
    signOutKeepAlive_.reset();
    const bool intercepting = isDesktop && isWorkstation && pupilOpen;
    if (d_.window) {
        QCoro::Task<void> prevent = d_.window->setPreventClose(intercepting);
        spawnGuarded(std::move(prevent));
    }
    if (intercepting) {
        if (d_.keepSignOutAlive)
            signOutKeepAlive_ = d_.keepSignOutAlive();
        QPointer<LabWindowCloseGuard> self(this);
        // The QPointer makes a close request that arrives after the guard is gone do nothing.
        closeRequests_ = d_.window->closeRequests().listen([self](const std::monostate &) {
            if (self)
                self->onCloseRequest();
        });
    }
    // The last unsaved count is carried into the rebuilt state.
    setState(LabCloseState{intercepting, keptUnsaved_});
}

void LabWindowCloseGuard::onCloseRequest()
{
    // One close at a time: a second click during the upload could find the tables already wiped (count 0)
    // and close without the warning.
    if (handling_)
        return;
    handling_ = true;
    QPointer<LabWindowCloseGuard> self(this);
    std::shared_ptr<AppWindow> window = d_.window;
    auto silent = d_.silentSignOut;
    spawnGuarded([self, window, silent]() -> QCoro::Task<void> {
        std::optional<int> count;
        std::exception_ptr failure;
        try {
            QCoro::Task<int> signOut = silent(SessionEndReason::appClosed);
            count = co_await std::move(signOut);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            AppLogger::w(QStringLiteral("LabWindowCloseGuard: sign-out on close failed: ") + exceptionText(failure));
        // Cleared before the outcome is handled so a later close can be processed again.
        if (self)
            self->handling_ = false;
        // The window pointer was captured by value, so the window is destroyed even if the guard
        // is already gone.
        if (failure || count == 0) {
            QCoro::Task<void> destroy = window->destroy();
            co_await std::move(destroy);
            co_return;
        }
        if (!self)
            co_return;
        self->publishUnsaved(*count);
    });
}

void LabWindowCloseGuard::publishUnsaved(int count)
{
    keptUnsaved_ = count;
    LabCloseState next = state();
    next.unsavedCount = count;
    setState(next);
    // The effect is emitted on every call, so a repeated count still reaches listeners.
    emitEffect(count);
}

// Destroys the window without signing out again, for use after the unsaved warning.
void LabWindowCloseGuard::closeNow()
{
    if (d_.window) {
        QCoro::Task<void> destroy = d_.window->destroy();
        spawnGuarded(std::move(destroy));
    }
}

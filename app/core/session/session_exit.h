#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// The ways a learner leaves the session from a screen. Each runs its own questions and its loading card, ends
// the session and goes to "/login"; screens only call it. One exit runs at a time: a call while another runs
// (a second press while the question is open) does nothing and yields false. True when the session ended.
class SessionExit {
public:
    virtual ~SessionExit() = default;
    // "Log Out" from `from`. A personal learner confirms, then the "Logging out..." card stays at least a second
    // while the account signs out; a pupil goes through the pupil's sign-out with its "Progress not saved"
    // question.
    virtual QCoro::Task<bool> signOut(QPointer<QWidget> from) = 0;
    // A registration step left with no page before it: the account signs out unasked behind the plain loading
    // dialog; a failed sign-out only closes the dialog and the learner stays on the step.
    virtual QCoro::Task<bool> leaveRegistration(QPointer<QWidget> from) = 0;
    // Deletes the personal account behind the "Deleting account..." card; the password only for password
    // accounts. A failure shows its message and keeps the learner where they are.
    virtual QCoro::Task<bool> deleteAccount(QPointer<QWidget> from, std::optional<QString> password) = 0;
};

/*
 * Keeps the sign-in form's state and publishes each change as a new copy: every action reads the
 * present data, edits a copy and hands it to publish, which drops it after dispose. The lock table
 * maps lockKey to an end time and is filled only by an ACCOUNT_LOCKED reply. lockFor consults it
 * both for the form's lockedUntil and to refuse a submit. signIn moves through preparation, the
 * repository's sign-in and the session start, checking after each wait that the controller still
 * lives.
 */
#include "app/features/school_auth/presentation/controllers/student_sign_in_controller.h"

#include <algorithm>

namespace {
const QString kSignInFailed = QStringLiteral("SIGN_IN_FAILED");
} // namespace

StudentSignInController::StudentSignInController(Dependencies dependencies, QObject *parent)
    : Notifier(AsyncValue<StudentSignInState>::loading(), parent), d_(std::move(dependencies))
{
}

QString StudentSignInController::lockKey(const QString &schoolId, const QString &username)
{
    // Example: school "s1" and username " Ana " give "s1|ana", so spacing and case do not get
    // round a lock.
    return schoolId + QLatin1Char('|') + username.trimmed().toLower();
}

std::optional<QDateTime> StudentSignInController::lockFor(const std::optional<InstitutionInfo> &school, const QString &username) const
{
    if (!school)
        return std::nullopt;
    const auto it = locks_.constFind(lockKey(school->id, username));
    // An end at or before now counts as no lock; the expired entry stays in the table but is
    // ignored.
    if (it == locks_.constEnd() || !(*it > d_.clock->now()))
        return std::nullopt;
    return *it;
}

void StudentSignInController::build(const ClassroomWorkstationSetting &setting)
{
    // While the setting loads, the form shows loading directly rather than through publish, but it
    // keeps the same disposed check.
    if (setting.isLoading) {
        if (!disposed_)
            setState(AsyncValue<StudentSignInState>::loading());
        return;
    }
    StudentSignInState next;
    // A workstation whose setting names no school (it could not be read) does not lock the form: no pupil
    // could sign in otherwise.
    if (setting.isWorkstation && setting.school) {
        next.school = setting.school;
        next.schoolLocked = true;
    } else {
        next.school = d_.repository->rememberedSchool();
    }
    publish(next);
}

void StudentSignInController::publish(StudentSignInState next)
{
    if (disposed_)
        return;
    setState(AsyncValue<StudentSignInState>::data(std::move(next)));
}

void StudentSignInController::selectSchool(const InstitutionInfo &school)
{
    // A school fixed by the workstation cannot be replaced.
    if (!state().hasData() || state().value().schoolLocked)
        return;
    StudentSignInState next = state().value();
    next.school = school;
    // The old lock was keyed to the previous school; it is looked up again when the username next
    // changes.
    next.lockedUntil.reset();
    publish(next);
}

void StudentSignInController::usernameChanged(const QString &username)
{
    if (!state().hasData())
        return;
    StudentSignInState next = state().value();
    next.lockedUntil = lockFor(next.school, username);
    publish(next);
}

void StudentSignInController::changeSchool()
{
    if (!state().hasData())
        return;
    StudentSignInState next = state().value();
    next.errorCode.reset();
    next.lockedUntil.reset();
    // Bumping the counter gives the view a new value on every request, even when nothing else
    // changed.
    ++next.openSearchSignal;
    publish(next);
}

void StudentSignInController::fail(bool report)
{
    if (report && d_.reportSignInResult)
        d_.reportSignInResult(kSignInFailed);
    if (!state().hasData())
        return;
    StudentSignInState next = state().value();
    next.isSubmitting = false;
    next.errorCode = kSignInFailed;
    publish(next);
}

void StudentSignInController::handleFailure(const Failure &failure, const InstitutionInfo &school, const QString &username)
{
    // A failure without a code is shown as SIGN_IN_FAILED.
    QString code = failure.code.value_or(kSignInFailed);
    // A lock the teacher must lift gets its own code, so it neither stores a client-side lock nor
    // sets lockedUntil below.
    if (failure.code == QStringLiteral("ACCOUNT_LOCKED") && failure.teacherUnlockRequired)
        code = QStringLiteral("ACCOUNT_LOCKED_TEACHER");
    if (d_.reportSignInResult)
        d_.reportSignInResult(code);
    if (!state().hasData())
        return;
    StudentSignInState next = state().value();
    next.isSubmitting = false;
    next.errorCode = code;
    if (code == QStringLiteral("ACCOUNT_LOCKED")) {
        // Example: retryAfterSeconds 0 becomes 1, a missing value becomes 900, and anything above
        // 2^31 is cut to 2^31.
        const qint64 seconds = std::clamp<qint64>(failure.retryAfterSeconds.value_or(defaultLockSeconds), 1, maxLockSeconds);
        const QDateTime end = d_.clock->now().addSecs(seconds);
        locks_.insert(lockKey(school.id, username), end);
        next.lockedUntil = end;
    }
    // The remembered school is forgotten and the search reopened only when the pupil chose the
    // school; a workstation's school stays.
    if (code == QStringLiteral("INSTITUTION_NOT_FOUND") && !next.schoolLocked) {
        d_.repository->forgetRememberedSchool();
        ++next.openSearchSignal;
    }
    publish(next);
}

QCoro::Task<void> StudentSignInController::signIn(QString username, QString pin)
{
    if (!state().hasData())
        co_return;
    const StudentSignInState start = state().value();
    // A lock still running for this school and username refuses the submit without calling the
    // back end.
    if (!start.school || start.isSubmitting || lockFor(start.school, username))
        co_return;
    const InstitutionInfo school = *start.school;
    StudentSignInState submitting = start;
    submitting.isSubmitting = true;
    submitting.errorCode.reset();
    publish(submitting);

    const LivenessToken self = aliveToken();
    Dependencies d = d_; // the controller may go while this runs

    QCoro::Task<bool> preparing = d.prepareStudentSignIn();
    const bool prepared = co_await std::move(preparing);
    if (!self)
        co_return;
    // A failed preparation is reported as SIGN_IN_FAILED and the repository is never called.
    if (!prepared) {
        fail(true);
        co_return;
    }

    QCoro::Task<Result<StudentAccount>> signingIn = d.repository->signIn(school, username, pin);
    const Result<StudentAccount> result = co_await std::move(signingIn);
    if (!self)
        co_return;
    if (!result) {
        handleFailure(result.error(), school, username);
        co_return;
    }

    // Success is reported before the session starts, so a later start failure goes to fail(false),
    // which does not report a second time.
    if (d.reportSignInResult)
        d.reportSignInResult(QStringLiteral("SUCCESS"));
    bool startFailed = false;
    try {
        QCoro::Task<void> starting = d.startStudentSession(result->id);
        co_await std::move(starting);
    } catch (...) {
        startFailed = true;
    }
    // The session is ended with an error even when the controller has gone meanwhile; only the
    // state update depends on self.
    if (startFailed) {
        QCoro::Task<void> ending = d.endSessionWithError();
        co_await std::move(ending);
    }
    if (!self)
        co_return;
    if (startFailed || d.sessionEndedWithError()) {
        fail(false);
        co_return;
    }
    if (!state().hasData())
        co_return;
    StudentSignInState done = state().value();
    done.isSubmitting = false;
    publish(done);
}

#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/wall_clock.h"
#include "app/core/session/classroom_workstation_setting.h"
#include "app/features/school_auth/domain/models/student_sign_in_state.h"
#include "app/features/school_auth/domain/repositories/student_auth_repository.h"

#include <QHash>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// Runs a pupil's sign-in: the starting school (the workstation's, or the one remembered at home), a
// client-side lock per school and username after the back end reports a locked account, the hand-over to
// the session, and an error code for the view. Nothing is thrown to the view.
class StudentSignInController : public Notifier<AsyncValue<StudentSignInState>> {
public:
    struct Dependencies {
        std::shared_ptr<StudentAuthRepository> repository;
        std::shared_ptr<WallClock> clock;
        // The session's side: waits for a running teardown and signs out a leftover personal account.
        std::function<QCoro::Task<bool>()> prepareStudentSignIn;
        std::function<QCoro::Task<void>(QString userId)> startStudentSession;
        // Ends the session with the reason `error`.
        std::function<QCoro::Task<void>()> endSessionWithError;
        // True when the session's end reason is `error`.
        std::function<bool()> sessionEndedWithError;
        // Reports "student_sign_in_result" with the code.
        std::function<void(QString code)> reportSignInResult;
    };

    static constexpr qint64 defaultLockSeconds = 900;
    static constexpr qint64 maxLockSeconds = qint64(1) << 31;

    explicit StudentSignInController(Dependencies dependencies, QObject *parent = nullptr);

    // Rebuilds the form from the classroom-workstation setting; the lock table stays.
    void build(const ClassroomWorkstationSetting &setting);
    // After this no state is published any more.
    void dispose() { disposed_ = true; }

    void selectSchool(const InstitutionInfo &school);
    void usernameChanged(const QString &username);
    void changeSchool();
    QCoro::Task<void> signIn(QString username, QString pin);

    // The school's id, "|", the username trimmed and lower-cased.
    static QString lockKey(const QString &schoolId, const QString &username);
    // The lock end for `school` and `username` while it lies ahead, else none.
    std::optional<QDateTime> lockFor(const std::optional<InstitutionInfo> &school, const QString &username) const;

private:
    void publish(StudentSignInState next);
    void fail(bool report);
    void handleFailure(const Failure &failure, const InstitutionInfo &school, const QString &username);

    Dependencies d_;
    QHash<QString, QDateTime> locks_;
    bool disposed_ = false;
};

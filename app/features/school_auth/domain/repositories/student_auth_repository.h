#pragma once

#include "app/core/utils/failure.h"
#include "app/core/session/institution_info.h"
#include "app/features/school_auth/domain/models/student_account.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

// The pupil's sign-in, account and school data; every outcome is a Failure or a value.
class StudentAuthRepository {
public:
    virtual ~StudentAuthRepository() = default;

    virtual QCoro::Task<Result<StudentAccount>> signIn(InstitutionInfo school, QString username, QString pin) = 0;
    // Fetches the pupil's snapshot, writes the users row and merges the snapshot, while the session holds.
    virtual QCoro::Task<Result<StudentAccount>> loadAccount(QString userId) = 0;
    // The pupil from the local users row; none when there is none or the read fails. Never fails.
    virtual QCoro::Task<std::optional<StudentAccount>> cachedAccount(QString userId) = 0;
    // Tells the back end to invalidate `token`; gives up after 3 s. Never fails.
    virtual QCoro::Task<void> revokeToken(QString token) = 0;
    virtual QCoro::Task<Result<QList<InstitutionInfo>>> searchSchools(QString query) = 0;
    virtual std::optional<InstitutionInfo> rememberedSchool() = 0;
    virtual void forgetRememberedSchool() = 0;
};

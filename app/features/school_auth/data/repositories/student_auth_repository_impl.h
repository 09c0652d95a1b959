#pragma once

#include "app/core/db/app_database.h"
#include "app/core/managers/token_manager.h"
#include "app/core/session/classroom_workstation_reader.h"
#include "app/features/school_auth/data/datasources/school_auth_local_data_source.h"
#include "app/features/school_auth/data/datasources/school_auth_remote_data_source.h"
#include "app/features/school_auth/domain/repositories/student_auth_repository.h"
#include "app/platform/timer_factory.h"
#include "app/core/db/tables/users_companion.h"

#include <QJsonObject>

#include <functional>
#include <memory>

class StudentAuthRepositoryImpl final : public StudentAuthRepository {
public:
    struct Dependencies {
        std::shared_ptr<SchoolAuthRemoteDataSource> remote;
        std::shared_ptr<SchoolAuthLocalDataSource> local;
        std::shared_ptr<TokenManager> tokens;
        std::shared_ptr<const ClassroomWorkstationReader> workstation;
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<TimerFactory> timers; // the revocation time-out
        // The session epoch's present value.
        std::function<qint64()> currentEpoch;
        // The users row to write for the pupil `uid` from the back end's user object.
        std::function<UsersCompanion(const QString &uid, const QJsonObject &user)> userCompanion;
        // Merges a whole snapshot reply into the local store; false when the sync manager abandoned the merge
        // because the session changed. Throws when the store fails.
        std::function<QCoro::Task<bool>(QJsonObject snapshot)> mergeSnapshot;
    };

    static constexpr std::chrono::seconds revokeTimeout{3};

    explicit StudentAuthRepositoryImpl(Dependencies dependencies);

    QCoro::Task<Result<StudentAccount>> signIn(InstitutionInfo school, QString username, QString pin) override;
    QCoro::Task<Result<StudentAccount>> loadAccount(QString userId) override;
    QCoro::Task<std::optional<StudentAccount>> cachedAccount(QString userId) override;
    QCoro::Task<void> revokeToken(QString token) override;
    QCoro::Task<Result<QList<InstitutionInfo>>> searchSchools(QString query) override;
    std::optional<InstitutionInfo> rememberedSchool() override;
    void forgetRememberedSchool() override;

private:
    QCoro::Task<bool> isWorkstation();

    Dependencies d_;
};

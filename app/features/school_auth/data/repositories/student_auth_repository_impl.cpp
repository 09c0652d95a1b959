/*
 * Carries out the pupil's sign-in, account load, cached read, token revoke and school search over
 * the remote, token, database and local-school dependencies, turning each outcome into a Result.
 * Each remote call goes through studentApiCall, and readPupil checks the reply's "user" object
 * before anything is stored. signIn and loadAccount read the session epoch before the network call
 * and compare it again before writing. A write therefore never lands in a session that changed
 * meanwhile. Best-effort paths (workstation check, cached read, revoke, remembering the school)
 * log their errors instead of failing.
 */
#include "app/features/school_auth/data/repositories/student_auth_repository_impl.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/json_fields.h"
#include "app/core/utils/wait_at_most.h"
#include "app/features/school_auth/data/models/student_user_dto.h"
#include "app/features/school_auth/data/student_api_call.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/user.h"

namespace {

Failure malformedResponse()
{
    return Failure::api(QStringLiteral("Unexpected server response"), QStringLiteral("MALFORMED_RESPONSE"));
}

Failure sessionChanged()
{
    return Failure::api(QStringLiteral("The session changed"), QStringLiteral("SESSION_CHANGED"));
}

// Keeps the raw user object next to the parsed one because the users row is built from the raw
// JSON by userCompanion.
struct PupilReply {
    StudentUserDto user;
    QJsonObject rawUser;
};

// The pupil of a reply: an object whose "user" is a readable pupil object.
std::optional<PupilReply> readPupil(const QJsonValue &reply)
{
    // Shape problems yield none instead of throwing; only FormatException from the DTO is caught,
    // so any other exception still propagates.
    if (!reply.isObject())
        return std::nullopt;
    const QJsonValue user = reply.toObject().value(QStringLiteral("user"));
    if (!user.isObject())
        return std::nullopt;
    try {
        return PupilReply{StudentUserDto::fromJson(user.toObject()), user.toObject()};
    } catch (const FormatException &) {
        return std::nullopt;
    }
}

} // namespace

StudentAuthRepositoryImpl::StudentAuthRepositoryImpl(Dependencies dependencies) : d_(std::move(dependencies)) {}

// A failure to read the classroom setting is logged and answered with true, so signIn then skips
// remembering the school and passes false as the second argument to saveStudentSession.
QCoro::Task<bool> StudentAuthRepositoryImpl::isWorkstation()
{
    std::shared_ptr<const ClassroomWorkstationReader> reader = d_.workstation;
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> check = isClassroomWorkstation(reader);
        co_return co_await std::move(check);
    } catch (...) {
        failure = std::current_exception();
    }
    AppLogger::w(QStringLiteral("StudentAuthRepository: could not read the classroom setting: ") + exceptionText(failure));
    co_return true;
}

QCoro::Task<Result<StudentAccount>> StudentAuthRepositoryImpl::signIn(InstitutionInfo school, QString username, QString pin)
{
    // Read before the first await so a session change during the network call or the token save
    // can be detected below.
    const qint64 epoch = d_.currentEpoch();
    const bool workstation = co_await isWorkstation();

    std::shared_ptr<SchoolAuthRemoteDataSource> remote = d_.remote;
    // The name is sent trimmed and lower-cased, e.g. "  Ana " goes out as "ana"; the PIN is sent
    // as given.
    const QString sentName = username.trimmed().toLower();
    auto call = [remote, id = school.id, sentName, pin]() { return remote->logIn(id, sentName, pin); };
    QCoro::Task<Result<QJsonValue>> logIn = studentApiCall(std::move(call), QStringLiteral("studentSignIn"));
    const Result<QJsonValue> reply = co_await std::move(logIn);
    if (!reply)
        co_return std::unexpected(reply.error());

    const std::optional<PupilReply> pupil = readPupil(*reply);
    const std::optional<QString> token = json_fields::nonEmptyText(reply->toObject(), QStringLiteral("token"));
    // Both a readable pupil and a non-empty "token" are required; either missing gives
    // MALFORMED_RESPONSE.
    if (!pupil || !token)
        co_return std::unexpected(malformedResponse());

    std::shared_ptr<TokenManager> tokens = d_.tokens;
    bool storageFailed = false;
    try {
        // Only SecureStorageWriteException is turned into a failure here; other exceptions from
        // the save propagate.
        QCoro::Task<void> save = tokens->saveStudentSession(*token, !workstation, pupil->user.id);
        co_await std::move(save);
    } catch (const SecureStorageWriteException &) {
        storageFailed = true;
    }
    // The clean-up runs outside the handler because co_await may not appear in a catch block; it
    // removes a partly written token before failing.
    if (storageFailed) {
        QCoro::Task<void> clear = tokens->clearStudentToken();
        co_await std::move(clear);
        co_return std::unexpected(Failure::api(QStringLiteral("Secure storage unavailable"), QStringLiteral("SECURE_STORAGE_WRITE")));
    }

    // When the epoch moved, the users row is not written but the sign-in still succeeds with the
    // token already saved.
    if (d_.currentEpoch() == epoch) {
        std::exception_ptr writeError;
        try {
            std::shared_ptr<AppDatabase> database = d_.database;
            QCoro::Task<qint64> upsert = database->userDao().upsertUser(d_.userCompanion(pupil->user.id, pupil->rawUser));
            co_await std::move(upsert);
        } catch (...) {
            writeError = std::current_exception();
        }
        // A failed row write also clears the token, so the sign-in ends without a stored token.
        if (writeError) {
            AppLogger::w(QStringLiteral("StudentAuthRepository: could not save the student: ") + exceptionText(writeError));
            QCoro::Task<void> clear = tokens->clearStudentToken();
            co_await std::move(clear);
            co_return std::unexpected(Failure::cache(QStringLiteral("Could not save your account on this computer")));
        }
    }

    // The school is remembered only off a workstation, preferring the school carried in the reply
    // over the one the pupil picked; errors here are only logged.
    if (!workstation) {
        try {
            d_.local->save(pupil->user.toSchool().value_or(school));
        } catch (const std::exception &e) {
            AppLogger::w(QStringLiteral("StudentAuthRepository: could not remember the school: ") + QString::fromUtf8(e.what()));
        }
    }
    co_return pupil->user.toEntity();
}

QCoro::Task<Result<StudentAccount>> StudentAuthRepositoryImpl::loadAccount(QString userId)
{
    const qint64 epoch = d_.currentEpoch();
    std::shared_ptr<SchoolAuthRemoteDataSource> remote = d_.remote;
    auto call = [remote]() { return remote->fetchSnapshot(); };
    QCoro::Task<Result<QJsonValue>> fetch = studentApiCall(std::move(call), QStringLiteral("studentSnapshot"));
    const Result<QJsonValue> reply = co_await std::move(fetch);
    if (!reply)
        co_return std::unexpected(reply.error());
    const std::optional<PupilReply> pupil = readPupil(*reply);
    if (!pupil)
        co_return std::unexpected(malformedResponse());
    // Checked after the fetch and before any write, so a reply for an old session stores nothing.
    if (d_.currentEpoch() != epoch)
        co_return std::unexpected(sessionChanged());

    std::exception_ptr storeError;
    bool merged = true;
    bool moved = false;
    try {
        std::shared_ptr<AppDatabase> database = d_.database;
        QCoro::Task<qint64> upsert = database->userDao().upsertUser(d_.userCompanion(pupil->user.id, pupil->rawUser));
        co_await std::move(upsert);
        // Checked again after the upsert because that await can also outlast the session; the
        // merge is then skipped.
        if (d_.currentEpoch() != epoch) {
            moved = true;
        } else {
            QCoro::Task<bool> merge = d_.mergeSnapshot(reply->toObject());
            merged = co_await std::move(merge);
        }
    } catch (...) {
        storeError = std::current_exception();
    }
    // Any exception from the upsert or the merge becomes a cache failure.
    if (storeError) {
        AppLogger::w(QStringLiteral("StudentAuthRepository: could not merge the snapshot: ") + exceptionText(storeError));
        co_return std::unexpected(Failure::cache(QStringLiteral("Could not save your progress on this computer")));
    }
    // Even here the users row may already be written; only the merge result decides the outcome.
    if (moved || !merged)
        co_return std::unexpected(sessionChanged());
    co_return pupil->user.toEntity();
}

// Read errors are logged and reported as no account, so this never fails.
QCoro::Task<std::optional<StudentAccount>> StudentAuthRepositoryImpl::cachedAccount(QString userId)
{
    std::optional<User> row;
    std::exception_ptr readError;
    try {
        std::shared_ptr<AppDatabase> database = d_.database;
        QCoro::Task<std::optional<User>> read = database->userDao().getUser(userId);
        row = co_await std::move(read);
    } catch (...) {
        readError = std::current_exception();
    }
    if (readError) {
        AppLogger::w(QStringLiteral("StudentAuthRepository: could not read the student: ") + exceptionText(readError));
        co_return std::nullopt;
    }
    if (!row)
        co_return std::nullopt;
    // The username is left empty because the local row does not carry it.
    co_return StudentAccount{row->uid, row->displayName, std::nullopt, row->registrationStatus, row->institutionId};
}

// waitAtMost yields false when revokeTimeout elapses first; both a timeout and an error are only
// logged, so the caller never sees a failure.
QCoro::Task<void> StudentAuthRepositoryImpl::revokeToken(QString token)
{
    std::shared_ptr<SchoolAuthRemoteDataSource> remote = d_.remote;
    std::exception_ptr failure;
    bool inTime = true;
    try {
        QCoro::Task<void> logOut = remote->logOut(token);
        QCoro::Task<bool> waiting = waitAtMost(std::move(logOut), revokeTimeout, d_.timers);
        inTime = co_await std::move(waiting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        AppLogger::w(QStringLiteral("StudentAuthRepository: token revoke failed: ") + exceptionText(failure));
    else if (!inTime)
        AppLogger::w(QStringLiteral("StudentAuthRepository: token revoke failed: no answer within 3 s"));
}

QCoro::Task<Result<QList<InstitutionInfo>>> StudentAuthRepositoryImpl::searchSchools(QString query)
{
    std::shared_ptr<SchoolAuthRemoteDataSource> remote = d_.remote;
    auto call = [remote, query]() { return remote->searchSchools(query); };
    QCoro::Task<Result<QJsonValue>> search = studentApiCall(std::move(call), QStringLiteral("searchSchools"));
    const Result<QJsonValue> reply = co_await std::move(search);
    if (!reply)
        co_return std::unexpected(reply.error());
    QList<InstitutionInfo> schools;
    bool malformed = false;
    try {
        // One unreadable school rejects the whole list as MALFORMED_RESPONSE instead of returning
        // the readable ones.
        for (const SchoolDto &dto : SchoolDto::listFromJson(*reply))
            schools.append(dto.toEntity());
    } catch (const FormatException &) {
        malformed = true;
    }
    if (malformed)
        co_return std::unexpected(malformedResponse());
    co_return schools;
}

// Both delegate straight to the local data source; read yields none when no school is remembered.
std::optional<InstitutionInfo> StudentAuthRepositoryImpl::rememberedSchool() { return d_.local->read(); }

void StudentAuthRepositoryImpl::forgetRememberedSchool() { d_.local->clear(); }

/*
 * Tests the school sign-in data layer on SchoolAuthFixture's fake server, key store, token
 * manager, database and epoch counter. It covers reading the classroom-workstation setting file
 * and the providers built on it, parsing school and pupil records, the error and session-end text
 * tables, and the repository's sign-in, account load, cache, revoke, search and remembered-school
 * paths. It ends with how studentApiCall maps transport errors into result codes. Repository tests
 * point the fake server at one endpoint, run the call with runTask, then check the result, the
 * recorded request and what was kept in the key store or database.
 */
#include "app/features/school_auth/data/models/school_dto.h"
#include "app/features/school_auth/data/student_api_call.h"
#include "app/features/school_auth/data/models/student_user_dto.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/features/school_auth/presentation/utils/sign_in_error_texts.h"
#include "tests/school_auth/school_auth_fixture.h"
#include "tests/support/task_probe.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/users_companion.h"

#include <QDir>

namespace {

using SchoolAuthData = SchoolAuthFixture;

// ---------------------------------------------------------------- classroom-workstation setting

TEST_F(SchoolAuthData, ClassroomSettingFileCasesGiveTheQueryAndTheProviders)
{
    // Each row sets what the classroom file holds and whether reading it should fail, whether the
    // app counts as a workstation, and which school id the providers should report.
    struct Case {
        const char *name;
        std::optional<QByteArray> contents; // none: no file; "<dir>": a folder in its place (unreadable)
        bool fails;
        bool workstation;
        std::optional<QString> schoolId;
    };
    // Every failing row expects a workstation, because a failed read is treated as a workstation
    // without a school. Only "valid" yields a school id.
    const QList<Case> cases = {
        {"no file", std::nullopt, false, false, std::nullopt},
        {"home", QByteArray(R"({"workstation": false})"), false, false, std::nullopt},
        {"valid", QByteArray(R"({"workstation": true, "school": {"id": "s-9", "name": "Lab", "code": null, "role": "lab"}})"), false, true,
         QStringLiteral("s-9")},
        {"no school", QByteArray(R"({"workstation": true})"), true, true, std::nullopt},
        {"school without name", QByteArray(R"({"workstation": true, "school": {"id": "s-9"}})"), true, true, std::nullopt},
        {"school with an empty id", QByteArray(R"({"workstation": true, "school": {"id": " ", "name": "Lab"}})"), true, true, std::nullopt},
        {"malformed", QByteArray("{workstation"), true, true, std::nullopt},
        {"wrong type", QByteArray(R"({"workstation": "yes"})"), true, true, std::nullopt},
        {"unreadable", QByteArray("<dir>"), true, true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both a file and a folder from the previous case are cleared before the next one is laid
        // down.
        QFile::remove(classroomFile);
        QDir(classroomFile).removeRecursively();
        if (c.contents == QByteArray("<dir>"))
            QDir().mkpath(classroomFile);
        else if (c.contents)
            writeClassroom(*c.contents);
        // The log is cleared so the error check sees only this case's entries.
        LogCapture::clear();
        auto reader = std::make_shared<const ClassroomWorkstationReader>(classroomFile);

        bool failed = false;
        bool answer = false;
        try {
            answer = runTask(isClassroomWorkstation(reader));
        } catch (const ClassroomSettingException &) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        // A failed read logs an error and a successful one logs none.
        EXPECT_EQ(!LogCapture::entries(LogLevel::error).isEmpty(), c.fails);
        if (!c.fails) {
            EXPECT_EQ(answer, c.workstation);
        }

        ProviderContainer container({overrideWithValue(classroomWorkstationReaderProvider, reader)});
        // Both providers are awaited until they finish loading before being read.
        ASSERT_TRUE(waitUntil([&] { return !container.read(classroomWorkstationProvider).isLoading; }));
        ASSERT_TRUE(waitUntil([&] { return !container.read(isClassroomWorkstationProvider).isLoading(); }));
        const ClassroomWorkstationSetting setting = container.read(classroomWorkstationProvider);
        // A failed read is a workstation without a school: guards on, token not kept.
        EXPECT_EQ(setting.isWorkstation, c.workstation);
        EXPECT_EQ(setting.school ? std::optional<QString>(setting.school->id) : std::nullopt, c.schoolId);
        // A failed read shows up as an error on isClassroomWorkstationProvider, even though
        // classroomWorkstationProvider still returns a setting.
        EXPECT_EQ(container.read(isClassroomWorkstationProvider).hasError(), c.fails);
    }
}

TEST_F(SchoolAuthData, WorkstationSchoolKeepsItsRole)
{
    makeWorkstation();
    const auto setting = runTask(ClassroomWorkstationReader(classroomFile).read());
    ASSERT_TRUE(setting.school);
    // The role is read from the file, and a missing code becomes an empty QString.
    EXPECT_EQ(setting.school->role, QStringLiteral("lab"));
    EXPECT_EQ(setting.school->code, QString());
}

// ---------------------------------------------------------------- records

TEST(SchoolDtoTest, ListKeepsReadableElementsAndFailsOnAWronglyTypedOptionalKey)
{
    // Only "a" and "c" parse. Elements with a missing name, a numeric id or no object at all are
    // dropped.
    const QJsonArray mixed{QJsonObject{{"id", "a"}, {"name", "A"}, {"region", "Town"}},
                           QJsonObject{{"id", "b"}},                 // no name: skipped
                           QJsonObject{{"id", 7}, {"name", "Seven"}}, // numeric id: skipped
                           QJsonValue("text"),                        // not an object: skipped
                           QJsonObject{{"id", "c"}, {"name", "C"}, {"code", QJsonValue::Null}}};
    const QList<SchoolDto> schools = SchoolDto::listFromJson(mixed);
    ASSERT_EQ(schools.size(), 2);
    // The sixth field is the region, and the missing code reads as "".
    EXPECT_EQ(schools[0].toEntity(), (InstitutionInfo{"a", "A", "", std::nullopt, std::nullopt, QStringLiteral("Town")}));
    EXPECT_EQ(schools[1].code, QString());
    // An object where an array was expected gives an empty list.
    EXPECT_TRUE(SchoolDto::listFromJson(QJsonObject{{"id", "a"}, {"name", "A"}}).isEmpty());
    // A wrongly typed optional key throws for the whole list instead of being skipped.
    EXPECT_THROW(SchoolDto::listFromJson(QJsonArray{QJsonObject{{"id", "a"}, {"name", "A"}, {"logoUrl", 3}}}), FormatException);
}

TEST(SchoolDtoTest, PupilTakesTheNestedSchoolFirstAndNeedsOnboardingUnlessCompleted)
{
    // A nested institution takes precedence over the top-level institutionId, and a missing name
    // gives an empty displayName.
    QJsonObject json{{"id", "p"}, {"institutionId", "top"}, {"institution", QJsonObject{{"id", "nested"}, {"name", "N"}}}};
    StudentUserDto dto = StudentUserDto::fromJson(json);
    EXPECT_EQ(dto.toEntity().institutionId, QStringLiteral("nested"));
    EXPECT_EQ(dto.toEntity().displayName, QString());
    EXPECT_EQ(dto.toSchool()->id, QStringLiteral("nested"));
    json.remove(QStringLiteral("institution"));
    EXPECT_EQ(StudentUserDto::fromJson(json).toEntity().institutionId, QStringLiteral("top"));
    // Converting toJson and back gives an equal record.
    EXPECT_EQ(StudentUserDto::fromJson(StudentUserDto::fromJson(json).toJson()), StudentUserDto::fromJson(json));

    // The status check is case-sensitive. None, "avatarSelection" and "Completed" all still need
    // onboarding, and only "completed" does not.
    for (const std::optional<QString> &status : {std::optional<QString>(), std::optional<QString>("avatarSelection"),
                                                 std::optional<QString>("Completed")})
        EXPECT_TRUE((StudentAccount{"p", "", std::nullopt, status, std::nullopt}.needsOnboarding()));
    EXPECT_FALSE((StudentAccount{"p", "", std::nullopt, QStringLiteral("completed"), std::nullopt}.needsOnboarding()));
    const InstitutionInfo school{QStringLiteral("s-1"), QStringLiteral("North School")};
    // Hashing is stable, and two schools with the same name but different ids hash apart.
    EXPECT_EQ(qHash(school), qHash(school));
    EXPECT_NE(qHash(school), qHash(InstitutionInfo{QStringLiteral("s-2"), QStringLiteral("North School")}));
    EXPECT_TRUE(school.toString().startsWith(QStringLiteral("InstitutionInfo(id: s-1, name: North School")));
}

// ---------------------------------------------------------------- error texts

TEST(SignInErrorTextsTest, RowsWhereOrderOrFallbackMatter)
{
    // signIn is the text from schoolSignInErrorText, where none means no sign-in-specific text.
    // common is the text from commonErrorTextOrFallback.
    struct Row {
        std::optional<QString> code;
        std::optional<QString> signIn;
        QString common;
    };
    const QString fallback = QStringLiteral("Something went wrong. Try again.");
    // ACCOUNT_LOCKED has no sign-in text while ACCOUNT_LOCKED_TEACHER does. Lowercase
    // "network_error" falls back, so codes are matched exactly. MALFORMED_RESPONSE and a missing
    // code give the generic fallback.
    const QList<Row> rows = {
        {std::nullopt, std::nullopt, fallback},
        {QStringLiteral("ACCOUNT_LOCKED"), std::nullopt, fallback},
        {QStringLiteral("ACCOUNT_LOCKED_TEACHER"), QStringLiteral("Ask your teacher to unlock your account."), fallback},
        {QStringLiteral("RATE_LIMITED"), QStringLiteral("Too many sign-in attempts from this network. Wait a few minutes."),
         QStringLiteral("Too many requests. Wait a moment and try again.")},
        {QStringLiteral("SERVICE_UNAVAILABLE"),
         QStringLiteral("Sign-in isn't available right now. If this keeps happening, ask your teacher."),
         QStringLiteral("Temporarily unavailable. Try again shortly.")},
        {QStringLiteral("NETWORK_ERROR"), QStringLiteral("You're offline. Check your connection and try again."),
         QStringLiteral("You're offline. Check your connection and try again.")},
        {QStringLiteral("INTERNAL_ERROR"), QStringLiteral("Something went wrong on our side. Try again."),
         QStringLiteral("Something went wrong on our side. Try again.")},
        {QStringLiteral("network_error"), fallback, fallback},
        {QStringLiteral("MALFORMED_RESPONSE"), fallback, fallback},
        {QStringLiteral("SECURE_STORAGE_WRITE"), QStringLiteral("Sign-in needs secure storage on this computer."), fallback},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(schoolSignInErrorText(row.code), row.signIn);
        EXPECT_EQ(commonErrorTextOrFallback(row.code), row.common);
    }
}

TEST(SignInErrorTextsTest, OnlyRejectedIdleAndUnrestoredSessionsExplainTheirEnd)
{
    // Only tokenRejected, idle and restoreFailed yield a notice. Every other reason and a missing
    // reason give none.
    const QList<std::pair<std::optional<SessionEndReason>, std::optional<QString>>> rows = {
        {SessionEndReason::tokenRejected, QStringLiteral("Your session ended. Sign in again.")},
        {SessionEndReason::idle, QStringLiteral("You were signed out after 15 minutes without activity.")},
        {SessionEndReason::restoreFailed, QStringLiteral("We couldn't load your account. Connect to the internet and sign in again.")},
        {SessionEndReason::signOut, std::nullopt},
        {SessionEndReason::error, std::nullopt},
        {SessionEndReason::appClosed, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &[reason, text] : rows)
        EXPECT_EQ(sessionEndNotice(reason), text);
}

// ---------------------------------------------------------------- repository

TEST_F(SchoolAuthData, LoginRepliesWithoutAUsableTokenOrPupilAreMalformedAndKeepNoToken)
{
    // An empty token, a missing user, a user with a numeric id and a numeric token are all
    // rejected alike.
    const QList<QJsonObject> replies = {
        QJsonObject{{"token", ""}, {"user", pupilJson()}},
        QJsonObject{{"token", kToken}},
        QJsonObject{{"token", kToken}, {"user", QJsonObject{{"id", 42}}}},
        QJsonObject{{"token", 5}, {"user", pupilJson()}},
    };
    auto repo = repository();
    for (const QJsonObject &reply : replies) {
        server.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"), FakeReply::json(200, reply));
        const Result<StudentAccount> result = runTask(repo->signIn(school(), QStringLiteral("ana"), kPin));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, QStringLiteral("MALFORMED_RESPONSE"));
        EXPECT_EQ(result.error().message, QStringLiteral("Unexpected server response"));
        // No session is kept after any malformed reply.
        EXPECT_FALSE(tokens->hasStudentSession());
    }
}

TEST_F(SchoolAuthData, HomeComputerKeepsTheTokenAndRemembersTheRepliedSchool)
{
    QJsonObject user = pupilJson();
    user[QStringLiteral("institution")] = QJsonObject{{"id", "s-1"}, {"name", "North School (official)"}, {"code", "NS"}};
    server.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"),
              FakeReply::json(200, QJsonObject{{"token", kToken}, {"user", user}}));
    auto repo = repository();
    // The username is sent trimmed and lowercased: " Ana " goes out as "ana".
    const Result<StudentAccount> result = runTask(repo->signIn(school(), QStringLiteral(" Ana "), kPin));
    ASSERT_TRUE(result) << result.error().toString().toStdString();
    EXPECT_EQ(result->id, QStringLiteral("p-1"));

    const QJsonObject sent = server.requests().value(0).json().toObject();
    // The request carries the picked school's id, the username and the PIN, and nothing else.
    EXPECT_EQ(sent, (QJsonObject{{"institutionId", "s-1"}, {"username", "ana"}, {"pin", kPin}}));
    EXPECT_TRUE(tokens->hasStudentSession());
    EXPECT_TRUE(keys->entries.contains(TokenManager::kSessionKey));
    // The remembered school takes its name from the reply's institution, not from the school that
    // was picked.
    EXPECT_EQ(repo->rememberedSchool()->name, QStringLiteral("North School (official)"));
    // Sign-in also writes the pupil's users row.
    const auto row = runTask(database->userDao().getUser(QStringLiteral("p-1")));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->displayName, QStringLiteral("Ana"));
    // The PIN is kept nowhere.
    for (const QString &value : keys->entries)
        EXPECT_FALSE(value.contains(kPin));
}

TEST_F(SchoolAuthData, WorkstationAndUnreadableSettingKeepNeitherTokenNorSchool)
{
    // One iteration uses a valid workstation file and the other an unreadable one ("{"). Both must
    // keep the token only in memory.
    for (const QByteArray &contents : {QByteArray(R"({"workstation": true, "school": {"id": "s-1", "name": "N"}})"), QByteArray("{")}) {
        writeClassroom(contents);
        // The key store is emptied so each iteration proves its own writes.
        keys->entries.clear();
        server.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"),
                  FakeReply::json(200, QJsonObject{{"token", kToken}, {"user", pupilJson()}}));
        auto repo = repository();
        ASSERT_TRUE(runTask(repo->signIn(school(), QStringLiteral("ana"), kPin)));
        EXPECT_TRUE(tokens->hasStudentSession());
        EXPECT_FALSE(keys->entries.contains(TokenManager::kSessionKey));
        EXPECT_FALSE(keys->entries.contains(SchoolAuthLocalDataSource::kLastSchoolKey));
    }
}

TEST_F(SchoolAuthData, KeyStoreWriteFailureLeavesNoToken)
{
    // The session key cannot be stored, so the whole sign-in fails with SECURE_STORAGE_WRITE and
    // no session stays in memory.
    keys->failWrites = true;
    server.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"),
              FakeReply::json(200, QJsonObject{{"token", kToken}, {"user", pupilJson()}}));
    const Result<StudentAccount> result = runTask(repository()->signIn(school(), QStringLiteral("ana"), kPin));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, QStringLiteral("SECURE_STORAGE_WRITE"));
    EXPECT_EQ(result.error().message, QStringLiteral("Secure storage unavailable"));
    EXPECT_FALSE(tokens->hasStudentSession());
}

TEST_F(SchoolAuthData, EpochMovedDuringSignInSkipsTheRowButKeepsTheSignIn)
{
    // The epoch moves while the login reply is being built, as if the session changed mid-request.
    server.handle(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"), [this](const RecordedRequest &) {
        ++epoch;
        return FakeReply::json(200, QJsonObject{{"token", kToken}, {"user", pupilJson()}});
    });
    ASSERT_TRUE(runTask(repository()->signIn(school(), QStringLiteral("ana"), kPin)));
    // The sign-in still succeeds, but the users row is not written.
    EXPECT_FALSE(runTask(database->userDao().getUser(QStringLiteral("p-1"))));
}

TEST_F(SchoolAuthData, ServerErrorsPassThroughWithRetryAndTeacherDetails)
{
    // The status 423 reply's code, retry delay and teacher-unlock flag all reach the error
    // unchanged.
    server.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"),
              FakeReply::error(423, QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("Locked"),
                               QJsonObject{{"retryAfterSeconds", 120}, {"teacherUnlockRequired", true}}));
    const Result<StudentAccount> result = runTask(repository()->signIn(school(), QStringLiteral("ana"), kPin));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, QStringLiteral("ACCOUNT_LOCKED"));
    EXPECT_EQ(result.error().retryAfterSeconds, 120);
    EXPECT_TRUE(result.error().teacherUnlockRequired);
}

TEST_F(SchoolAuthData, LoadAccountWritesTheRowAndMergesOnlyWhileTheSessionHolds)
{
    // Each case sets whether the epoch moves on the snapshot reply, whether the merge keeps the
    // session or throws, the expected error code and message, and the expected number of merges.
    struct Case {
        const char *name;
        bool moveEpochOnReply;
        bool mergeKeeps;
        bool mergeThrows;
        std::optional<QString> code;
        std::optional<QString> message;
        int merges;
    };
    // A moved epoch stops the load before any merge. An abandoned merge reports SESSION_CHANGED
    // after merging. A merge that throws gives a message with no code.
    const QList<Case> cases = {
        {"ok", false, true, false, std::nullopt, std::nullopt, 1},
        {"epoch moved", true, true, false, QStringLiteral("SESSION_CHANGED"), QStringLiteral("The session changed"), 0},
        {"merge abandoned", false, false, false, QStringLiteral("SESSION_CHANGED"), QStringLiteral("The session changed"), 1},
        {"merge fails", false, true, true, std::nullopt, QStringLiteral("Could not save your progress on this computer"), 1},
    };
    const QJsonObject snapshot{{"user", pupilJson()}, {"mathsProgress", QJsonArray()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        merged.clear();
        mergeKeepsSession = c.mergeKeeps;
        mergeThrows = c.mergeThrows;
        server.handle(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), [this, c, snapshot](const RecordedRequest &) {
            if (c.moveEpochOnReply)
                ++epoch;
            return FakeReply::json(200, snapshot);
        });
        // A stored session for "p-1" is set up before each load, since the load sends its token.
        runTask(tokens->saveStudentSession(kToken, false, QStringLiteral("p-1")));
        const Result<StudentAccount> result = runTask(repository()->loadAccount(QStringLiteral("p-1")));
        // The load succeeds exactly when no message is expected.
        EXPECT_EQ(result.has_value(), !c.message.has_value());
        if (!result) {
            EXPECT_EQ(result.error().code, c.code);
            EXPECT_EQ(result.error().message, *c.message);
        }
        EXPECT_EQ(merged.size(), c.merges);
        EXPECT_EQ(server.requests().last().header("authorization"), QByteArray("Bearer ") + kToken.toUtf8());
        // None of the failures, not even SESSION_CHANGED, drops the stored session.
        EXPECT_TRUE(tokens->hasStudentSession());
    }
    // A snapshot whose user is a number gives MALFORMED_RESPONSE.
    server.on(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), FakeReply::json(200, QJsonObject{{"user", 3}}));
    EXPECT_EQ(runTask(repository()->loadAccount(QStringLiteral("p-1"))).error().code, QStringLiteral("MALFORMED_RESPONSE"));
}

TEST_F(SchoolAuthData, CachedAccountComesFromTheUsersRow)
{
    auto repo = repository();
    // With no users row there is no cached account.
    EXPECT_FALSE(runTask(repo->cachedAccount(QStringLiteral("p-1"))));
    UsersCompanion row = UsersCompanion::insert(QStringLiteral("p-1"), QString(), QStringLiteral("Ana"));
    row.registrationStatus = std::optional<QString>(QStringLiteral("completed"));
    runTask(database->userDao().upsertUser(row));
    // The cached account is rebuilt from the row's display name and registration status.
    EXPECT_EQ(runTask(repo->cachedAccount(QStringLiteral("p-1"))),
              (StudentAccount{"p-1", "Ana", std::nullopt, QStringLiteral("completed"), std::nullopt}));
}

TEST_F(SchoolAuthData, RevokeSendsTheTokenAndGivesUpAtThreeSeconds)
{
    // The logout endpoint never answers, so only the three-second limit can end the revoke.
    server.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout"), FakeReply::neverAnswer());
    TaskProbe<bool> probe([](std::shared_ptr<StudentAuthRepositoryImpl> repo) -> QCoro::Task<bool> {
        co_await repo->revokeToken(kToken);
        co_return true;
    }(repository()));
    ASSERT_TRUE(waitUntil([&] { return server.count(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout")) == 1; }));
    EXPECT_EQ(server.requests().value(0).header("authorization"), QByteArray("Bearer ") + kToken.toUtf8());
    // At 2.9 s the revoke is still waiting, and the extra 100 ms reaches the limit.
    time->advance(std::chrono::milliseconds(2900));
    EXPECT_FALSE(probe.done());
    time->advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(waitUntil([&] { return probe.done(); }));
    // Timing out does not throw from revokeToken. It is only logged.
    probe.rethrow();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("StudentAuthRepository: token revoke failed: ")));
}

TEST_F(SchoolAuthData, SearchSendsTheQueryAndTurnsABadElementIntoMalformed)
{
    // The first reply has one element with a numeric id, which is dropped. The second has a
    // wrongly typed region, which fails the whole search.
    server.on(QStringLiteral("GET"), QStringLiteral("/institutions/public"),
              QList<FakeReply>{FakeReply::json(200, QJsonArray{QJsonObject{{"id", "a"}, {"name", "A"}}, QJsonObject{{"id", 1}}}),
                               FakeReply::json(200, QJsonArray{QJsonObject{{"id", "a"}, {"name", "A"}, {"region", 5}}})});
    auto repo = repository();
    const auto first = runTask(repo->searchSchools(QStringLiteral("nor th&x")));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 1);
    // The space and the "&" come back intact once the query is fully decoded.
    EXPECT_EQ(server.requests().value(0).query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("nor th&x"));
    EXPECT_EQ(runTask(repo->searchSchools(QStringLiteral("a"))).error().code, QStringLiteral("MALFORMED_RESPONSE"));
}

TEST_F(SchoolAuthData, RememberedSchoolThatIsNotJsonIsDeleted)
{
    // A remembered school that is not JSON is reported as absent and its key is deleted.
    keys->entries.insert(SchoolAuthLocalDataSource::kLastSchoolKey, QStringLiteral("not json"));
    auto repo = repository();
    EXPECT_FALSE(repo->rememberedSchool());
    EXPECT_FALSE(keys->entries.contains(SchoolAuthLocalDataSource::kLastSchoolKey));
    // A failing read also gives no school, and it is logged.
    keys->failReads = true;
    EXPECT_FALSE(repo->rememberedSchool());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("SchoolAuthLocalDataSource: could not read the school: ")));
}

TEST(StudentApiCallTest, CertificateAndHandshakeErrorsAreTlsFailuresOthersGoThroughTheGuard)
{
    struct Case {
        HttpErrorKind kind;
        QString message;
        QString code;
    };
    // badCertificate maps to TLS_ERROR whatever the message. Otherwise the message decides:
    // handshake and certificate wording give TLS_ERROR, while "Connection refused" stays
    // NETWORK_ERROR.
    const QList<Case> cases = {
        {HttpErrorKind::badCertificate, QStringLiteral("bad certificate"), QStringLiteral("TLS_ERROR")},
        {HttpErrorKind::connectionError, QStringLiteral("SSL handshake failed"), QStringLiteral("TLS_ERROR")},
        {HttpErrorKind::unknown, QStringLiteral("The certificate has expired"), QStringLiteral("TLS_ERROR")},
        {HttpErrorKind::connectionError, QStringLiteral("Connection refused"), QStringLiteral("NETWORK_ERROR")},
    };
    for (const Case &c : cases) {
        // The coroutine throws as soon as it runs, before reaching co_return.
        auto call = [c]() -> QCoro::Task<int> {
            throw HttpClientException(c.kind, QStringLiteral("GET"), QStringLiteral("/institutions/public"), c.message);
            co_return 0;
        };
        const Result<int> result = runTask(studentApiCall(call, QStringLiteral("searchSchools")));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, c.code) << c.message.toStdString();
        if (c.code == QStringLiteral("TLS_ERROR")) {
            // TLS failures carry a fixed message and no retry delay.
            EXPECT_EQ(result.error().message, QStringLiteral("Secure connection failed"));
            EXPECT_FALSE(result.error().retryAfterSeconds);
        }
    }
    // Exceptions that are not transport errors pass through.
    auto broken = []() -> QCoro::Task<int> {
        throw std::logic_error("bug");
        co_return 0;
    };
    // A logic_error is not an HTTP failure, so studentApiCall rethrows it instead of returning a
    // result.
    EXPECT_THROW(runTask(studentApiCall(broken, QStringLiteral("searchSchools"))), std::logic_error);
}

} // namespace

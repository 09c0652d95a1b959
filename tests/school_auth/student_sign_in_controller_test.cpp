/*
 * Tests StudentSignInController over the fixture's real repository, with scripted session hooks
 * that log each call into calls and each reported result into reported. It then tests the sign-in
 * providers inside a ProviderContainer. Each controller() builds a fresh repository and controller
 * and runs build() with the given setting before returning it. Each case sets its own login reply
 * on POST /auth/institution/login, and logins() counts the requests, so a test can show that a
 * locked pair sends none. The case tables share one server and key store, so every case resets
 * what it records first.
 */
#include "app/features/school_auth/presentation/controllers/student_sign_in_controller.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/features/school_auth/presentation/providers/student_auth_repository_provider.h"
#include "app/features/school_auth/presentation/providers/student_sign_in_providers.h"
#include "tests/school_auth/school_auth_fixture.h"

namespace {

// The controller over the real repository and the fake back end; the session side is scripted.
class StudentSignInControllerTest : public SchoolAuthFixture {
protected:
    std::unique_ptr<StudentSignInController> controller(ClassroomWorkstationSetting setting = {})
    {
        StudentSignInController::Dependencies d;
        d.repository = repository();
        d.clock = time;
        // Returns prepareAnswer, so a test can make the preparation refuse.
        d.prepareStudentSignIn = [this]() -> QCoro::Task<bool> {
            calls << QStringLiteral("prepare");
            co_return prepareAnswer;
        };
        // Throws when startThrows is set, after logging the call with the user id.
        d.startStudentSession = [this](QString userId) -> QCoro::Task<void> {
            calls << QStringLiteral("start ") + userId;
            if (startThrows)
                throw std::runtime_error("start failed");
            co_return;
        };
        // Sets endedWithError, which sessionEndedWithError reads back.
        d.endSessionWithError = [this]() -> QCoro::Task<void> {
            calls << QStringLiteral("end error");
            endedWithError = true;
            co_return;
        };
        d.sessionEndedWithError = [this]() { return endedWithError; };
        d.reportSignInResult = [this](QString code) { reported << code; };
        auto c = std::make_unique<StudentSignInController>(std::move(d));
        c->build(setting);
        return c;
    }
    void loginReplies(FakeReply reply) { server.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"), std::move(reply)); }
    int logins() const { return server.count(QStringLiteral("POST"), QStringLiteral("/auth/institution/login")); }
    // A 423 reply with the lock code, plus any details given.
    static FakeReply locked(QJsonObject details = {})
    {
        return FakeReply::error(423, QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("Locked"), details);
    }

    QStringList calls;
    QStringList reported;
    bool prepareAnswer = true;
    bool startThrows = false;
    bool endedWithError = false;
};

TEST_F(StudentSignInControllerTest, StartsFromTheWorkstationSchoolOrTheRememberedOne)
{
    // With the setting's third field true, the form state stays loading until a later build.
    auto c = controller(ClassroomWorkstationSetting{false, std::nullopt, true});
    EXPECT_TRUE(c->state().isLoading());

    const InstitutionInfo lab{QStringLiteral("s-lab"), QStringLiteral("Lab"), QString(), std::nullopt, QStringLiteral("lab")};
    c->build(ClassroomWorkstationSetting{true, lab, false});
    EXPECT_EQ(c->state().value().school, lab);
    EXPECT_TRUE(c->state().value().schoolLocked);
    // A workstation school locks the form, so selecting another school leaves the lab school in
    // place.
    c->selectSchool(school());
    EXPECT_EQ(c->state().value().school, lab);

    // A workstation whose setting could not be read does not lock the form.
    repository()->forgetRememberedSchool();
    SchoolAuthLocalDataSource(keys).save(school());
    c->build(ClassroomWorkstationSetting{true, std::nullopt, false});
    EXPECT_EQ(c->state().value().school, school());
    EXPECT_FALSE(c->state().value().schoolLocked);
}

TEST_F(StudentSignInControllerTest, FailureTableGivesCodeLockSignalAndForgetsTheSchool)
{
    struct Case {
        const char *name;
        FakeReply reply;
        bool workstation;
        QString code;
        std::optional<qint64> lockSeconds;
        int signal;
        bool schoolForgotten;
    };
    // The lock lengths the cases expect: no retryAfterSeconds gives 900 s, 0 and -5 are raised to
    // 1 s, 120 stays 120, and 9.0e12 is held at 2^31 s. teacherUnlockRequired gives its own code
    // and no lock. A missing school raises the search signal and forgets the remembered school
    // only away from a workstation. A body with no code reports HTTP_500.
    const QList<Case> cases = {
        {"locked, no retry time", locked(), false, "ACCOUNT_LOCKED", 900, 0, false},
        {"locked, 0", locked({{"retryAfterSeconds", 0}}), false, "ACCOUNT_LOCKED", 1, 0, false},
        {"locked, -5", locked({{"retryAfterSeconds", -5}}), false, "ACCOUNT_LOCKED", 1, 0, false},
        {"locked, 120", locked({{"retryAfterSeconds", 120}}), false, "ACCOUNT_LOCKED", 120, 0, false},
        {"locked, huge", locked({{"retryAfterSeconds", 9.0e12}}), false, "ACCOUNT_LOCKED", qint64(1) << 31, 0, false},
        {"teacher unlock", locked({{"teacherUnlockRequired", true}}), false, "ACCOUNT_LOCKED_TEACHER", std::nullopt, 0, false},
        {"school gone at home",
         FakeReply::error(404, QStringLiteral("INSTITUTION_NOT_FOUND"), QStringLiteral("No school")), false,
         "INSTITUTION_NOT_FOUND", std::nullopt, 1, true},
        {"school gone on a workstation",
         FakeReply::error(404, QStringLiteral("INSTITUTION_NOT_FOUND"), QStringLiteral("No school")), true,
         "INSTITUTION_NOT_FOUND", std::nullopt, 0, false},
        {"no code", FakeReply::text(500, "oops"), false, "HTTP_500", std::nullopt, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        // Saved again for every case, because the not-found case at home deletes it.
        SchoolAuthLocalDataSource(keys).save(school());
        loginReplies(c.reply);
        auto ctl = controller(c.workstation ? ClassroomWorkstationSetting{true, school(), false} : ClassroomWorkstationSetting{});
        runTask(ctl->signIn(QStringLiteral("Ana"), kPin));
        const StudentSignInState &s = ctl->state().value();
        EXPECT_FALSE(s.isSubmitting);
        EXPECT_EQ(s.errorCode, c.code);
        EXPECT_EQ(reported, QStringList{c.code});
        // The lock end is measured from the fake clock's now, which this test never advances.
        EXPECT_EQ(s.lockedUntil, c.lockSeconds ? std::optional<QDateTime>(time->now().addSecs(*c.lockSeconds)) : std::nullopt);
        EXPECT_EQ(s.openSearchSignal, c.signal);
        EXPECT_EQ(!keys->entries.contains(SchoolAuthLocalDataSource::kLastSchoolKey), c.schoolForgotten);
        // The selected school stays on the form in every case, even after the remembered one is
        // forgotten.
        EXPECT_EQ(s.school, school());
    }
}

TEST_F(StudentSignInControllerTest, LockedPairSendsNothingAndTheLockFollowsTheUsername)
{
    SchoolAuthLocalDataSource(keys).save(school());
    loginReplies(locked());
    auto c = controller();
    runTask(c->signIn(QStringLiteral("ana"), kPin));
    ASSERT_EQ(logins(), 1);
    const auto lockEnd = c->state().value().lockedUntil;
    ASSERT_TRUE(lockEnd);

    runTask(c->signIn(QStringLiteral(" Ana"), kPin)); // same lock key
    EXPECT_EQ(logins(), 1);
    // Another username shows no lock. Going back to the locked name restores the same end, because
    // case and surrounding spaces are ignored.
    c->usernameChanged(QStringLiteral("bob"));
    EXPECT_FALSE(c->state().value().lockedUntil);
    c->usernameChanged(QStringLiteral("ANA "));
    EXPECT_EQ(c->state().value().lockedUntil, lockEnd);

    // The lock also belongs to the school, so another school shows none.
    c->selectSchool(InstitutionInfo{QStringLiteral("s-2"), QStringLiteral("Other")});
    EXPECT_FALSE(c->state().value().lockedUntil);
    EXPECT_EQ(c->state().value().errorCode, QStringLiteral("ACCOUNT_LOCKED")); // the error stays
    c->changeSchool();
    EXPECT_FALSE(c->state().value().errorCode);
    EXPECT_EQ(c->state().value().openSearchSignal, 1);

    c->selectSchool(school());
    // The default lock is 900 s, so advancing exactly 900 s lets the next sign-in reach the
    // server.
    time->advance(std::chrono::seconds(900));
    loginReplies(FakeReply::json(200, QJsonObject{{"token", kToken}, {"user", pupilJson()}}));
    runTask(c->signIn(QStringLiteral("ana"), kPin)); // the lock expired
    EXPECT_EQ(logins(), 2);
}

// Once login succeeds, SUCCESS is reported even if starting the session then throws. A throw also
// ends the session with an error. A refused preparation reports SIGN_IN_FAILED and never starts
// the session. Every failed hand-over leaves SIGN_IN_FAILED on the form.
TEST_F(StudentSignInControllerTest, SuccessHandsOverToTheSessionAndFailuresOfTheHandOverFail)
{
    struct Case {
        const char *name;
        bool prepare;
        bool startThrows;
        std::optional<QString> code;
        QStringList calls;
        QStringList reported;
    };
    const QList<Case> cases = {
        {"success", true, false, std::nullopt, {"prepare", "start p-1"}, {"SUCCESS"}},
        {"prepare refused", false, false, QStringLiteral("SIGN_IN_FAILED"), {"prepare"}, {"SIGN_IN_FAILED"}},
        {"start throws", true, true, QStringLiteral("SIGN_IN_FAILED"), {"prepare", "start p-1", "end error"}, {"SUCCESS"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // These fields belong to the fixture, so each case clears them before it scripts its
        // hooks.
        calls.clear();
        reported.clear();
        endedWithError = false;
        prepareAnswer = c.prepare;
        startThrows = c.startThrows;
        loginReplies(FakeReply::json(200, QJsonObject{{"token", kToken}, {"user", pupilJson()}}));
        auto ctl = controller(ClassroomWorkstationSetting{true, school(), false});
        runTask(ctl->signIn(QStringLiteral("ana"), kPin));
        EXPECT_EQ(ctl->state().value().errorCode, c.code);
        EXPECT_FALSE(ctl->state().value().isSubmitting);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(reported, c.reported);
    }
}

TEST_F(StudentSignInControllerTest, DisposedControllerPublishesNothingAndIgnoresASecondSubmit)
{
    // The server holds the reply 50 ms, which keeps the first sign-in submitting while the second
    // call is made.
    loginReplies(FakeReply::json(200, QJsonObject{{"token", kToken}, {"user", pupilJson()}}).after(std::chrono::milliseconds(50)));
    auto c = controller(ClassroomWorkstationSetting{true, school(), false});
    int published = 0;
    QObject::connect(c.get(), &StudentSignInController::stateChanged, [&] { ++published; });
    // The wrapped sign-in starts here, and isSubmitting is already set when control comes back.
    TaskProbe<bool> first([](StudentSignInController *ctl) -> QCoro::Task<bool> {
        co_await ctl->signIn(QStringLiteral("ana"), kPin);
        co_return true;
    }(c.get()));
    EXPECT_TRUE(c->state().value().isSubmitting);
    runTask(c->signIn(QStringLiteral("ana"), kPin)); // ignored while one runs
    c->dispose();
    const int before = published;
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    // After dispose, no stateChanged is emitted, and only the first call ever reached the server.
    EXPECT_EQ(published, before);
    EXPECT_EQ(logins(), 1);
}

} // namespace

namespace {

// The providers in a container: the repository of the fixture, the setting from the fixture's file.
class SignInProvidersTest : public SchoolAuthFixture {
protected:
    // Overrides the reader, the repository, the lifecycle service and the wall clock. The
    // workstation setting itself is overridden only when one is given; otherwise it comes from
    // reading classroomFile.
    std::unique_ptr<ProviderContainer> container(std::optional<ClassroomWorkstationSetting> setting = std::nullopt)
    {
        std::vector<ProviderOverride> overrides{
            overrideWithValue(classroomWorkstationReaderProvider,
                              std::make_shared<const ClassroomWorkstationReader>(classroomFile)),
            overrideWithValue(studentAuthRepositoryProvider, std::shared_ptr<StudentAuthRepository>(repository())),
            overrideWithValue(sessionLifecycleServiceProvider, std::make_shared<SessionLifecycleService>()),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time)),
        };
        if (setting)
            overrides.push_back(overrideWithValue(classroomWorkstationProvider, *setting));
        return std::make_unique<ProviderContainer>(std::move(overrides));
    }
};

// Three scenes, each with a fresh container: a setting still loading, a workstation file, and no
// file at all.
TEST_F(SignInProvidersTest, SchoolTabIsPreferredOnceTheFormHasASchoolAndNeverWhileTheSettingLoads)
{
    {
        // Still reading the setting: the form loads and the school tab is not preferred.
        auto c = container(ClassroomWorkstationSetting{true, InstitutionInfo{"s-lab", "Lab School", ""}, true});
        EXPECT_TRUE(c->read(studentSignInControllerProvider)->state().isLoading());
        EXPECT_FALSE(c->read(studentPrefersSchoolTabProvider));
    }
    {
        makeWorkstation();
        auto c = container();
        // The listener keeps the providers alive while the test waits for the file to be read.
        Subscription tab = c->listen<bool>(studentPrefersSchoolTabProvider, [](const bool &) {});
        ASSERT_TRUE(waitUntil([&] { return c->read(studentPrefersSchoolTabProvider); }));
        const auto form = c->read(studentSignInControllerProvider)->state();
        ASSERT_TRUE(form.hasData());
        EXPECT_TRUE(form.value().schoolLocked);
        EXPECT_EQ(form.value().school->id, QStringLiteral("s-lab"));
    }
    {
        QFile::remove(classroomFile); // a home computer with no school remembered
        auto c = container();
        Subscription tab = c->listen<bool>(studentPrefersSchoolTabProvider, [](const bool &) {});
        ASSERT_TRUE(waitUntil([&] { return c->read(studentSignInControllerProvider)->state().hasData(); }));
        EXPECT_FALSE(c->read(studentPrefersSchoolTabProvider));
        // Choosing a school makes the school tab preferred at once.
        c->read(studentSignInControllerProvider)->selectSchool(school());
        EXPECT_TRUE(c->read(studentPrefersSchoolTabProvider));
        // The controller goes with its last watcher.
        tab.cancel();
        EXPECT_FALSE(c->exists(studentSignInControllerProvider));
    }
}

} // namespace

#include "app/core/db/daos/user_dao.h"
#include "app/core/db/db_session.h"
#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/managers/token_manager.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/provider_scope.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/utils/app_logger.h"
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/route_page.h"
#include "app/shared/routing/router_provider.h"
#include "app/shell/screens/splash_screen.h"
#include "app/shell/startup/bootstrap.h"
#include "app/core/config/app_config.h"
#include "app/core/desktop/desktop_window.h"
#include "tests/shell/program_run_hooks.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/local_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"
#include "tests/support/widget_test_helpers.h"
#include "app/core/session/pending_sign_out.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/navigation/navigator.h"

#include "app/shared/widgets/modals/dialog_route_view.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shell/session/start_question_layer.h"
#include "app/core/theme/theme_scope.h"

#include <QAccessible>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kPupilId = QStringLiteral("p-ada");
const QString kUnsentMatch = QStringLiteral("match-played-before-log-out");

// How the back end answers a start: whole, with the upload refused or left unanswered, or not at all (every
// connection closed unanswered: no snapshot, no reachability, no upload).
enum class Backend { up, uploadAnswers500, uploadAnswers503, uploadNeverAnswered, down };

// Presses a control as assistive technology does: by its accessible press action.
void pressByAccessibility(QWidget *control)
{
    QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The program started over the same stores and the fake back end, as often as a test closes and opens it, with a
// pupil's session kept from an earlier run.
class InterruptedSignOutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(useProgramEnvFile(dir.path(), backend.baseUrl()));

        const QJsonObject pupil{{"id", kPupilId}, {"displayName", "Ada"}, {"registrationStatus", "completed"}};
        backend.handle(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), [this, pupil](const RecordedRequest &) {
            if (mode == Backend::down)
                return FakeReply::closeConnection();
            return snapshotHangs ? FakeReply::neverAnswer() : FakeReply::json(200, QJsonObject{{"user", pupil}});
        });
        backend.handle(QStringLiteral("POST"), QStringLiteral("/sync/bulk"), [this](const RecordedRequest &) {
            switch (mode) {
            case Backend::down:
                return FakeReply::closeConnection();
            case Backend::uploadAnswers500:
                return FakeReply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("Internal error"));
            case Backend::uploadAnswers503:
                return FakeReply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("Try again later"));
            case Backend::uploadNeverAnswered:
                return FakeReply::neverAnswer();
            case Backend::up:
                break;
            }
            return uploadHangs ? FakeReply::neverAnswer() : FakeReply::json(200, QJsonObject{});
        });
        backend.setFallback([this](const RecordedRequest &) {
            return mode == Backend::down ? FakeReply::closeConnection() : FakeReply::json(200, QJsonObject{});
        });

        PreferencesStore earlier(dir.filePath(QStringLiteral("preferences.json")));
        earlier.setBool(kInstallMarkerKey, true);
        earlier.setBool(QStringLiteral("has_completed_onboarding"), true);
        ASSERT_TRUE(keys->write(TokenManager::kSessionKey,
                                QStringLiteral(R"({"token":"t-ada","userId":"%1","exp":4102444800})").arg(kPupilId)));
        ASSERT_TRUE(keys->write(QStringLiteral("vtrl_last_school"), QStringLiteral(R"({"id":"s-maple","name":"Maple School","code":"MPL"})")));
        AppDatabase database(dir.filePath(QStringLiteral("db.sqlite")));
        UsersCompanion row = UsersCompanion::insert(kPupilId, QString(), QStringLiteral("Ada"));
        row.registrationStatus = std::optional<QString>(QStringLiteral("completed"));
        runTask(database.userDao().upsertUser(row));
    }
    void TearDown() override
    {
        host.reset();
        endProgramRun();
    }

    // One run of the program: the real bootstrap over this fixture's files, key store and back end.
    ProviderContainer &start()
    {
        BootstrapHooks hooks = programRunHooks(dir.path(), backend.baseUrl(), keys, time);
        host = std::make_unique<QWidget>();
        host->resize(1280, 720);
        bootstrap(host.get(), hooks);
        EXPECT_TRUE(waitUntil([&] { return host->findChild<ProviderScope *>() != nullptr; })) << LogCapture::dump().toStdString();
        return host->findChild<ProviderScope *>()->container();
    }
    bool settles(ProviderContainer &c, std::function<bool(const SessionState &)> reached)
    {
        const auto session = c.read(sessionLifecycleServiceProvider);
        return waitUntil([&] {
            FakeTime::flush();
            return reached(session->state()) && !session->isEnding();
        });
    }
    bool uploaded() const
    {
        for (const RecordedRequest &r : backend.requests(QStringLiteral("POST"), QStringLiteral("/sync/bulk")))
            if (r.body.contains(kUnsentMatch.toUtf8()))
                return true;
        return false;
    }

    // The stores as SetUp leaves them, for the next case of a table.
    void freshMachine()
    {
        TearDown();
        for (const char *file : {"db.sqlite", "db.sqlite-wal", "db.sqlite-shm", "preferences.json"})
            QFile::remove(dir.filePath(QLatin1String(file)));
        keys->entries.clear();
        mode = Backend::up;
        snapshotHangs = false;
        backend.clearRequests();
        LogCapture::clear();
        SetUp();
    }
    // A Log Out the last run confirmed, with a match played before it that the back end never got.
    void leaveConfirmedLogOutWithAnUnsentMatch()
    {
        auto preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("preferences.json")));
        PendingSignOut([preferences]() { return preferences; }).record(kPupilId);
        AppDatabase database(dir.filePath(QStringLiteral("db.sqlite")));
        runTask(database.run([](DbSession &s) {
            s.execute(QStringLiteral("INSERT INTO match_history (id, game_type, opponent_name, result, xp_earned, played_at, "
                                     "sync_status) VALUES (?, 'speed_race', 'Ada', 'win', 3, 1714557600, 'pending_sync')"),
                      {kUnsentMatch}, {QStringLiteral("match_history")});
        }));
        runTask(database.close());
    }
    std::optional<QString> pendingSignOut() const
    {
        auto preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("preferences.json")));
        return PendingSignOut([preferences]() { return preferences; }).userId();
    }
    // The "Progress not saved" question over the program's pages, once it shows.
    ConfirmDialog *progressQuestion(ProviderContainer &c)
    {
        ConfirmDialog *found = nullptr;
        waitUntil([&] {
            FakeTime::flush();
            time->advance(std::chrono::milliseconds(100));
            for (ConfirmDialog *dialog : c.read(routerProvider)->navigator()->findChildren<ConfirmDialog *>())
                if (dialog->cancelButton()->accessibleName() == QStringLiteral("Stay signed in"))
                    found = dialog;
            return found != nullptr;
        });
        return found;
    }
    // The line under the question's message that names the pupil, empty when there is none.
    static QString ownerLine(ConfirmDialog *question)
    {
        const auto *line = question->findChild<AppText *>(QStringLiteral("ConfirmDialogDetail"));
        return line ? line->text() : QString();
    }
    // A pupil with no local users row: the start finds no account to route from.
    void forgetUsersRow()
    {
        AppDatabase database(dir.filePath(QStringLiteral("db.sqlite")));
        runTask(database.run([](DbSession &s) { s.execute(QStringLiteral("DELETE FROM users"), {}, {QStringLiteral("users")}); }));
        runTask(database.close());
    }
    int unsentMatches(ProviderContainer &c)
    {
        const std::shared_ptr<AppDatabase> database = c.read(databaseProvider);
        const AppDatabase *db = database.get();
        return runTask(database->run([db](DbSession &s) {
            return static_cast<int>(s.selectRows(db->matchHistory(), QStringLiteral("\"id\" = ?"), {kUnsentMatch}).size());
        }));
    }
    QString seen() const
    {
        QString all;
        for (const RecordedRequest &r : backend.requests())
            all += r.method + QStringLiteral(" ") + r.path + QStringLiteral("\n");
        return all;
    }
    // The program's end: the window closes and the database file is let go.
    void close(ProviderContainer &c)
    {
        std::shared_ptr<AppDatabase> database = c.read(databaseProvider);
        host.reset();
        runTask(database->close());
        FakeTime::flush();
    }

    QTemporaryDir dir;
    FakeHttpServer backend;
    Backend mode = Backend::up;
    bool snapshotHangs = false;
    bool uploadHangs = false;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::unique_ptr<QWidget> host;
};

// A pupil's Log Out in the first run, the window closed while the upload runs, and what the next run does with it.
class InterruptedPupilSignOutTest : public InterruptedSignOutTest,
                                    public ::testing::WithParamInterface<std::chrono::milliseconds> {};

TEST_P(InterruptedPupilSignOutTest, TheNextStartUploadsThenShowsTheSignInPage)
{
    std::shared_ptr<AppDatabase> firstDatabase;
    {
        ProviderContainer &first = start();
        firstDatabase = first.read(databaseProvider);
        ASSERT_TRUE(settles(first, [](const SessionState &s) { return s.status == SessionStatus::ready; }))
            << LogCapture::dump().toStdString();
        const qint64 epoch = first.read(sessionEpochProvider)->value();
        ASSERT_TRUE(waitUntil([&] {
            FakeTime::flush();
            return first.read(syncSessionGateProvider)->mergedEpoch() == epoch;
        }));
        // Everything sent but a match played offline; on a slow network its upload takes its whole time.
        runTask(first.read(databaseProvider)->run([](DbSession &s) {
            for (const char *table : {"maths_progress", "ninja_progress", "zuno_progress", "zuno_level_progress", "daily_streak"})
                s.execute(QStringLiteral("UPDATE %1 SET last_synced_local = last_modified_local").arg(QLatin1String(table)), {},
                          {QString::fromLatin1(table)});
        }));
        runTask(first.read(databaseProvider)->run([](DbSession &s) {
            s.execute(QStringLiteral("INSERT INTO match_history (id, game_type, opponent_name, result, xp_earned, played_at, "
                                     "sync_status) VALUES (?, 'speed_race', 'Ada', 'win', 3, 1714557600, 'pending_sync')"),
                      {kUnsentMatch}, {QStringLiteral("match_history")});
        }));
        uploadHangs = true;
        Subscription keepAlive = first.listen(studentSignOutControllerProvider,
                                              std::function<void(const std::shared_ptr<StudentSignOutController> &)>(
                                                  [](const std::shared_ptr<StudentSignOutController> &) {}));
        TaskProbe<SignOutResult> confirmed(first.read(studentSignOutControllerProvider)->prepare());
        time->advance(GetParam());
        FakeTime::flush();
        ASSERT_FALSE(confirmed.done());
        keepAlive.cancel();
    }
    host.reset(); // the window closes while "Saving your progress..." shows
    runTask(firstDatabase->close()); // and the program's end lets go of the database file
    firstDatabase.reset();
    FakeTime::flush();
    uploadHangs = false;
    backend.clearRequests();

    ProviderContainer &next = start();
    const std::shared_ptr<AppRouter> router = next.read(routerProvider);
    time->advance(SplashScreen::startDelay);
    auto *page = qobject_cast<RoutePage *>(router->navigator()->topRoute()->view());
    auto *splash = page ? qobject_cast<SplashScreen *>(page->screen()) : nullptr;
    ASSERT_TRUE(splash);
    splash->animation()->setCurrentTime(2500); // the splash is over before the sign-out has finished
    auto seen = [&] {
        QString all;
        for (const RecordedRequest &r : backend.requests())
            all += r.method + QStringLiteral(" ") + r.path + QStringLiteral(" ") + QString::fromUtf8(r.body.left(300)) + QStringLiteral("\n");
        return all;
    };
    ASSERT_TRUE(settles(next, [](const SessionState &s) { return s.status == SessionStatus::unauthenticated; }))
        << seen().toStdString();
    EXPECT_TRUE(waitUntil([&] {
        FakeTime::flush();
        return router->currentLocation() == QStringLiteral("/login");
    })) << router->currentLocation().toStdString();
    EXPECT_TRUE(uploaded()) << "the progress was lost\n" << seen().toStdString();
    EXPECT_EQ(keys->read(TokenManager::kSessionKey).value(), std::nullopt);
    EXPECT_EQ(runTask(next.read(databaseProvider)->userDao().getAllUsers()).size(), 0u) << "the pupil's row stays";
}

// A personal account signed out under the "Logging out..." card, and the window closed before the card's second
// let the session end: the account is gone, the learner's row and preferences are not.
TEST_F(InterruptedSignOutTest, APersonalSignOutClosedUnderItsCardWipesAtTheNextStart)
{
    keys->entries.clear();
    {
        auto preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("preferences.json")));
        preferences->setString(QStringLiteral("u-sam_last_tab"), QStringLiteral("ranking"));
        PendingSignOut([preferences]() { return preferences; }).record(QStringLiteral("u-sam"));
        AppDatabase database(dir.filePath(QStringLiteral("db.sqlite")));
        runTask(database.userDao().upsertUser(UsersCompanion::insert(QStringLiteral("u-sam"), QString(), QStringLiteral("Sam"))));
    }
    ProviderContainer &next = start();
    const auto database = next.read(databaseProvider);
    EXPECT_TRUE(waitUntil([&] {
        FakeTime::flush();
        return runTask(database->userDao().getAllUsers()).empty();
    })) << "the learner's row stays";
    EXPECT_TRUE(settles(next, [](const SessionState &s) { return s.status == SessionStatus::unauthenticated; }));
    PreferencesStore after(dir.filePath(QStringLiteral("preferences.json")));
    EXPECT_FALSE(after.containsKey(QStringLiteral("u-sam_last_tab")));
    EXPECT_EQ(PendingSignOut([&]() { return std::make_shared<PreferencesStore>(after.filePath()); }).userId(), std::nullopt);
    EXPECT_TRUE(after.getBool(kInstallMarkerKey).value_or(false)) << "device settings stay";
}

// The start that finds a confirmed Log Out but cannot upload everything keeps what the back end did not take and
// asks the pupil, by name, before anything of theirs shows; each answer is the pupil's own, and a question put away
// (Escape, a tap beside the card) keeps the pupil signed in.
TEST_F(InterruptedSignOutTest, AConfirmedLogOutWithProgressTheBackEndDidNotTakeAsksThePupil)
{
    enum class Answer { signOutAnyway, stay, escape, tapBeside };
    struct Case {
        const char *name;
        Backend backend;
        Answer answer;
    };
    const QList<Case> cases = {
        {"upload answered 500, stays", Backend::uploadAnswers500, Answer::stay},
        {"upload answered 503, signs out anyway", Backend::uploadAnswers503, Answer::signOutAnyway},
        {"upload never answered, stays", Backend::uploadNeverAnswered, Answer::stay},
        {"back end down, signs out anyway", Backend::down, Answer::signOutAnyway},
        {"back end down, stays", Backend::down, Answer::stay},
        {"back end down, put away with Escape", Backend::down, Answer::escape},
        {"upload answered 500, put away by a tap beside the card", Backend::uploadAnswers500, Answer::tapBeside},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshMachine();
        leaveConfirmedLogOutWithAnUnsentMatch();
        mode = c.backend;
        ProviderContainer &next = start();
        const bool uploadTried = c.backend != Backend::down;
        if (uploadTried) {
            // The clock stands until the upload reached the back end: moved earlier, it runs out the reachability
            // check's time while the back end's answer is still on its way, and nothing is uploaded.
            ASSERT_TRUE(waitUntil([&] {
                FakeTime::flush();
                return backend.count(QStringLiteral("POST"), QStringLiteral("/sync/bulk")) > 0;
            })) << seen().toStdString() << LogCapture::dump().toStdString();
        }
        ConfirmDialog *question = progressQuestion(next);
        ASSERT_TRUE(question) << seen().toStdString() << LogCapture::dump().toStdString();
        EXPECT_EQ(uploaded(), uploadTried) << seen().toStdString();
        const auto session = next.read(sessionLifecycleServiceProvider);
        EXPECT_EQ(session->state().status, SessionStatus::authenticating) << "no page of the pupil before the answer";
        EXPECT_EQ(next.read(routerProvider)->currentLocation(), QStringLiteral("/splash"));
        EXPECT_EQ(ownerLine(question), QStringLiteral("Signed in as Ada (Maple School)"));
        EXPECT_EQ(backend.count(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout")), 0) << seen().toStdString();
        EXPECT_EQ(unsentMatches(next), 1);
        EXPECT_EQ(pendingSignOut(), kPupilId);

        // Over the splash's own page, its logo and name beside the card, not a dimmed blank.
        auto *layer = qobject_cast<StartQuestionLayer *>(question->parentWidget());
        ASSERT_TRUE(layer);
        EXPECT_FALSE(layer->markRect().isEmpty());
        EXPECT_FALSE(layer->markRect().intersects(QRectF(question->geometry())));
        EXPECT_EQ(layer->grab().toImage().pixelColor(2, 2), ThemeScope::of(layer).colorScheme.surface);
        QWidget *barrier = layer->parentWidget();
        ASSERT_TRUE(qobject_cast<DialogRouteView *>(barrier));
        switch (c.answer) {
        case Answer::signOutAnyway:
            pressByAccessibility(question->confirmButton());
            break;
        case Answer::stay:
            pressByAccessibility(question->cancelButton());
            break;
        case Answer::escape:
            QTest::keyClick(barrier, Qt::Key_Escape);
            break;
        case Answer::tapBeside:
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2));
            break;
        }
        if (c.answer == Answer::signOutAnyway) {
            EXPECT_TRUE(settles(next, [](const SessionState &s) { return s.status == SessionStatus::unauthenticated; }));
            EXPECT_EQ(pendingSignOut(), std::nullopt);
            EXPECT_EQ(unsentMatches(next), 0) << "discarded at the pupil's word";
        } else {
            EXPECT_TRUE(settles(next, [](const SessionState &s) { return s.status == SessionStatus::ready; }))
                << LogCapture::dump().toStdString();
            EXPECT_EQ(pendingSignOut(), std::nullopt) << "the pupil chose to stay";
            EXPECT_EQ(unsentMatches(next), 1);
            EXPECT_TRUE(keys->read(TokenManager::kSessionKey).value().has_value());
        }
        close(next);
    }
}

// A start that cannot load the account and finds no users row to route from ends nothing the pupil kept: the
// session stays on the stored token, with the unsent match, and goes on once the back end is back. Nothing unsent,
// it ends as before.
TEST_F(InterruptedSignOutTest, AStartWithoutTheAccountKeepsWhatThePupilKept)
{
    struct Case {
        const char *name;
        bool confirmedLogOut; // and "Stay signed in" pressed at the start
        bool unsentMatch;
    };
    const QList<Case> cases = {
        {"a confirmed Log Out, the pupil stays", true, true},
        {"a restored start with an unsent match", false, true},
        {"a restored start with nothing unsent", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshMachine();
        forgetUsersRow();
        if (c.unsentMatch)
            leaveConfirmedLogOutWithAnUnsentMatch();
        if (!c.confirmedLogOut) {
            auto preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("preferences.json")));
            PendingSignOut([preferences]() { return preferences; }).clear();
        }
        mode = Backend::down;
        ProviderContainer &next = start();
        const auto session = next.read(sessionLifecycleServiceProvider);
        if (c.confirmedLogOut) {
            ConfirmDialog *question = progressQuestion(next);
            ASSERT_TRUE(question) << LogCapture::dump().toStdString();
            EXPECT_EQ(ownerLine(question), QStringLiteral("Signed in at Maple School")) << "no users row gives no name";
            pressByAccessibility(question->cancelButton());
        }
        if (!c.unsentMatch) {
            EXPECT_TRUE(settles(next, [](const SessionState &s) { return s.status == SessionStatus::unauthenticated; }));
            EXPECT_TRUE(session->state().endReason == SessionEndReason::restoreFailed);
            close(next);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] {
            FakeTime::flush();
            return LogCapture::contains(QStringLiteral("unsent item(s) are kept"));
        })) << LogCapture::dump().toStdString();
        EXPECT_EQ(session->state().status, SessionStatus::authenticating);
        EXPECT_EQ(unsentMatches(next), 1);
        EXPECT_TRUE(keys->read(TokenManager::kSessionKey).value().has_value()) << "the pupil's session was ended";
        EXPECT_EQ(pendingSignOut(), std::nullopt);

        mode = Backend::up;
        time->advance(30s); // the snapshot's next attempt
        EXPECT_TRUE(settles(next, [](const SessionState &s) { return s.status == SessionStatus::ready; }))
            << seen().toStdString() << LogCapture::dump().toStdString();
        EXPECT_EQ(session->state().userId, kPupilId);
        close(next);
    }
}

// A question nobody answered (the window closed under it, also in the instant of an answer the start had no time to
// act on) withdraws nothing and ends nothing: the next start, with the back end back, uploads and ends the session
// without asking.
TEST_F(InterruptedSignOutTest, AConfirmedLogOutIsKeptUntilTheBackEndIsBack)
{
    enum class LastTouch { none, signOutAnyway, stay, escape };
    struct Case {
        const char *name;
        LastTouch touch;
    };
    const QList<Case> cases = {
        {"closed under the open question", LastTouch::none},
        {"closed as \"Sign out anyway\" was pressed", LastTouch::signOutAnyway},
        {"closed as \"Stay signed in\" was pressed", LastTouch::stay},
        {"closed as the question was put away", LastTouch::escape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshMachine();
        leaveConfirmedLogOutWithAnUnsentMatch();
        mode = Backend::down;
        {
            ProviderContainer &first = start();
            ConfirmDialog *question = progressQuestion(first);
            ASSERT_TRUE(question) << LogCapture::dump().toStdString();
            switch (c.touch) {
            case LastTouch::none:
                break;
            case LastTouch::signOutAnyway:
                pressByAccessibility(question->confirmButton());
                break;
            case LastTouch::stay:
                pressByAccessibility(question->cancelButton());
                break;
            case LastTouch::escape:
                QTest::keyClick(question, Qt::Key_Escape);
                break;
            }
            close(first); // before any event: the answer's continuation finds the container gone
        }
        EXPECT_EQ(pendingSignOut(), kPupilId);
        EXPECT_TRUE(keys->read(TokenManager::kSessionKey).value().has_value()) << "the pupil's session was ended";
        EXPECT_FALSE(LogCapture::contains(QStringLiteral("student start failed"))) << LogCapture::dump().toStdString();
        mode = Backend::up;
        backend.clearRequests();
        ProviderContainer &next = start();
        ASSERT_TRUE(settles(next, [](const SessionState &s) { return s.status == SessionStatus::unauthenticated; }))
            << seen().toStdString() << LogCapture::dump().toStdString();
        EXPECT_TRUE(uploaded()) << seen().toStdString();
        EXPECT_EQ(pendingSignOut(), std::nullopt);
        // The token's revocation goes on its own after the end: it reaches the back end once.
        EXPECT_TRUE(waitUntil([&] {
            FakeTime::flush();
            return backend.count(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout")) > 0;
        })) << seen().toStdString();
        EXPECT_EQ(backend.count(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout")), 1) << seen().toStdString();
        // Counted before the wipe: the back end took everything.
        EXPECT_TRUE(LogCapture::contains(QStringLiteral("student_session_end | Params: {pendingSyncCount: 0")))
            << LogCapture::dump().toStdString();
        close(next);
    }
}

// The window closed while a pupil's start waits for the back end (its snapshot, or the upload of a Log Out it
// finishes): the start stops with its container and ends nothing, the confirmed Log Out and the pupil's session stay
// for the next start.
TEST_F(InterruptedSignOutTest, AWindowClosedWhileAStartWaitsForTheBackEndEndsNothing)
{
    struct Case {
        const char *name;
        bool pendingLogOut;
        QString heldPath;
        std::chrono::milliseconds closedAfter;
    };
    const QList<Case> cases = {
        {"finishing a Log Out, snapshot held 0.5 s", true, QStringLiteral("/sync/snapshot"), 500ms},
        {"finishing a Log Out, snapshot held 2 s", true, QStringLiteral("/sync/snapshot"), 2000ms},
        {"finishing a Log Out, upload held 1 s", true, QStringLiteral("/sync/bulk"), 1000ms},
        {"restored without a users row, snapshot held 0.5 s", false, QStringLiteral("/sync/snapshot"), 500ms},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshMachine();
        if (c.pendingLogOut) {
            leaveConfirmedLogOutWithAnUnsentMatch();
        } else {
            AppDatabase database(dir.filePath(QStringLiteral("db.sqlite")));
            runTask(database.run([](DbSession &s) { s.execute(QStringLiteral("DELETE FROM users"), {}, {QStringLiteral("users")}); }));
            runTask(database.close());
        }
        const bool holdsSnapshot = c.heldPath == QStringLiteral("/sync/snapshot");
        snapshotHangs = holdsSnapshot;
        mode = holdsSnapshot ? Backend::up : Backend::uploadNeverAnswered;
        ProviderContainer &next = start();
        ASSERT_TRUE(waitUntil([&] {
            FakeTime::flush();
            return backend.count(holdsSnapshot ? QStringLiteral("GET") : QStringLiteral("POST"), c.heldPath) > 0;
        })) << seen().toStdString();
        time->advance(c.closedAfter);
        close(next);
        EXPECT_EQ(pendingSignOut(), c.pendingLogOut ? std::optional<QString>(kPupilId) : std::nullopt);
        EXPECT_TRUE(keys->read(TokenManager::kSessionKey).value().has_value()) << "the pupil's session was ended";
        EXPECT_FALSE(LogCapture::contains(QStringLiteral("student start failed"))) << LogCapture::dump().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ClosedAfter, InterruptedPupilSignOutTest, ::testing::Values(100ms, 250ms),
                         [](const auto &info) { return std::to_string(info.param.count()) + "ms"; });

} // namespace

/*
 * Covers the development backend end to end through the program's real clients: health probe,
 * school search, pupil and personal sign-in, lockout, sync merge, leaderboards, token revocation
 * and refresh, the WebSocket handshake, version gating, the update feed, body validation and
 * persistence across restarts. Most tests use the fixture's `api` client. Where the check needs
 * exact headers, a malformed body or a token the program no longer holds, a test sends a raw
 * QNetworkAccessManager request instead. Tests that need special backend options restart the
 * backend at their start, and tests that involve time move the backend clock only.
 */
#include "tests/dev_backend/dev_backend_fixture.h"

#include "app/core/network/network_info_impl.h"
#include "app/core/network/web_socket_client_impl.h"
#include "app/core/services/appcast_feed.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/sync/bulk_sync_payload.h"
#include "app/core/sync/sync_repository.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_network_info.h"
#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/match_history_data.h"
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/zuno_level_progress_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

class DevBackendSmokeTest : public DevBackendFixture {};

TEST_F(DevBackendSmokeTest, HealthProbeReportsOnline)
{
    // The probe is given only the backend's URL and no extra URIs, so a true result means this
    // backend answered.
    NetworkInfoImpl network(onlineCheckUris(backend->apiBaseUrl(), {}), std::shared_ptr<TimerFactory>(time, time.get()));
    auto connected = network.isConnected();
    EXPECT_TRUE(runTask(std::move(connected)));
}

TEST_F(DevBackendSmokeTest, SchoolSearchFindsSeededSchools)
{
    auto repository = pupilRepository();
    const struct {
        QString query;
        QStringList ids;
    } cases[] = {{QStringLiteral("bright"), {kSchoolId}},
                 {QStringLiteral("NFA02"), {QStringLiteral("school-northfield")}},
                 {QStringLiteral("%"), {}}, // a LIKE wildcard is matched as itself
                 {QStringLiteral("nowhere"), {}}};
    for (const auto &c : cases) {
        const auto found = runTask(repository->searchSchools(c.query));
        ASSERT_TRUE(found.has_value()) << c.query.toStdString();
        QStringList ids;
        for (const InstitutionInfo &school : *found)
            ids << school.id;
        EXPECT_EQ(ids, c.ids) << c.query.toStdString();
    }
}

TEST_F(DevBackendSmokeTest, PupilSignInOutcomes)
{
    auto repository = pupilRepository();
    const StudentAccount ada = signInPupil();
    EXPECT_EQ(ada.id, QStringLiteral("pupil-ada"));
    EXPECT_EQ(ada.registrationStatus, std::optional<QString>(QStringLiteral("completed")));
    EXPECT_TRUE(tokens->hasStudentSession());

    // Surrounding spaces and capitals in the username are accepted for the second seeded pupil,
    // who has not finished onboarding.
    const StudentAccount ben = signInPupil(QStringLiteral("  Ben.Demo "), QStringLiteral("2345"));
    EXPECT_TRUE(ben.needsOnboarding());

    const struct {
        QString username, pin, code;
        std::optional<qint64> retryAfter;
        bool teacher;
    } refused[] = {
        {QStringLiteral("ada.demo"), QStringLiteral("0000"), QStringLiteral("INVALID_CREDENTIALS"), std::nullopt, false},
        {QStringLiteral("nobody"), QStringLiteral("1234"), QStringLiteral("INVALID_CREDENTIALS"), std::nullopt, false},
        {QStringLiteral("cleo.demo"), QStringLiteral("3456"), QStringLiteral("ACCOUNT_LOCKED"), std::nullopt, true},
    };
    for (const auto &c : refused) {
        const auto result = runTask(repository->signIn(school(), c.username, c.pin));
        ASSERT_FALSE(result.has_value()) << c.username.toStdString();
        EXPECT_EQ(result.error().code, std::optional<QString>(c.code)) << c.username.toStdString();
        EXPECT_EQ(result.error().retryAfterSeconds, c.retryAfter);
        EXPECT_EQ(result.error().teacherUnlockRequired, c.teacher);
    }

    const auto unknownSchool = runTask(repository->signIn(
        InstitutionInfo{QStringLiteral("school-x"), QStringLiteral("X"), QString()}, QStringLiteral("ada.demo"), QStringLiteral("1234")));
    ASSERT_FALSE(unknownSchool.has_value());
    EXPECT_EQ(unknownSchool.error().code, std::optional<QString>(QStringLiteral("INSTITUTION_NOT_FOUND")));
}

TEST_F(DevBackendSmokeTest, FiveMissesLockThePupilUntilTheWaitIsOver)
{
    // With a 120 s lockout, 30 s after the fifth miss the remaining wait is 120 − 30 = 90 s. After
    // another 90 s the right PIN works again.
    startBackend(BackendOptions{.lockoutSeconds = 120});
    auto repository = pupilRepository();
    // The fifth miss locks the account; until the wait is over even the right PIN is refused.
    for (int miss = 1; miss <= 5; ++miss) {
        const auto result = runTask(repository->signIn(school(), QStringLiteral("ben.demo"), QStringLiteral("9999")));
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().code, std::optional<QString>(miss < 5 ? QStringLiteral("INVALID_CREDENTIALS") : QStringLiteral("ACCOUNT_LOCKED")))
            << miss;
    }
    backendTime->advance(std::chrono::seconds(30));
    const auto locked = runTask(repository->signIn(school(), QStringLiteral("ben.demo"), QStringLiteral("2345")));
    ASSERT_FALSE(locked.has_value());
    EXPECT_EQ(locked.error().code, std::optional<QString>(QStringLiteral("ACCOUNT_LOCKED")));
    EXPECT_EQ(locked.error().retryAfterSeconds, std::optional<qint64>(90));
    EXPECT_FALSE(locked.error().teacherUnlockRequired);

    backendTime->advance(std::chrono::seconds(90));
    EXPECT_TRUE(runTask(repository->signIn(school(), QStringLiteral("ben.demo"), QStringLiteral("2345"))).has_value());
}

TEST_F(DevBackendSmokeTest, UploadMergesAndTheSnapshotCarriesItBack)
{
    signInPupil();
    SyncRepository sync(api, std::shared_ptr<WallClock>(time, time.get()));
    auto first = sync.pullSnapshot();
    const CloudSnapshotPayload before = runTask(std::move(first));
    ASSERT_TRUE(before.mathsProgress.has_value());
    // The seed data starts the pupil at 420 XP.
    EXPECT_EQ(before.mathsProgress->totalXp, 420); // seeded

    BulkSyncPayload upload;
    upload.mathsProgress = MathsProgressData{.totalXp = 900, .highestStreak = 4, .gamesPlayed = 7};
    upload.zunoLevelProgress = {ZunoLevelProgressData{.levelId = 3, .starsEarned = 2}};
    upload.dailyStreak = DailyStreakData{.currentStreak = 2, .longestStreak = 5, .lastPlayedDate = QStringLiteral("2026-03-02"),
                                         .playedDates = QStringLiteral(R"(["2026-03-02","2026-03-01"])")};
    upload.newMatchHistory = {MatchHistoryData{.id = QStringLiteral("m-1"), .gameType = QStringLiteral("ninja"),
                                               .opponentName = QStringLiteral("Mira"), .result = QStringLiteral("win"),
                                               .xpEarned = 30, .playedAt = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC)}};
    // The first upload sets higher values; the second must not lower them.
    runTask(sync.pushBulk(upload));

    // A later, lower upload (another computer) lowers nothing, unites the dates and keeps the match once.
    BulkSyncPayload lower;
    lower.mathsProgress = MathsProgressData{.totalXp = 100, .highestStreak = 9, .gamesPlayed = 1};
    lower.zunoLevelProgress = {ZunoLevelProgressData{.levelId = 3, .starsEarned = 1}};
    lower.dailyStreak = DailyStreakData{.currentStreak = 1, .longestStreak = 1, .playedDates = QStringLiteral(R"(["2026-02-27"])")};
    lower.newMatchHistory = upload.newMatchHistory;
    runTask(sync.pushBulk(lower));

    auto second = sync.pullSnapshot();
    const CloudSnapshotPayload after = runTask(std::move(second));
    ASSERT_TRUE(after.mathsProgress && after.dailyStreak && after.zunoLevelProgress && after.matchHistory);
    // Counters merge by maximum: XP max(900, 100) = 900, highest streak max(4, 9) = 9, games
    // played 7, stars max(2, 1) = 2, longest streak 5.
    EXPECT_EQ(after.mathsProgress->totalXp, 900);
    EXPECT_EQ(after.mathsProgress->highestStreak, 9);
    EXPECT_EQ(after.mathsProgress->gamesPlayed, 7);
    EXPECT_EQ(after.zunoLevelProgress->at(0).starsEarned, 2);
    EXPECT_EQ(after.dailyStreak->longestStreak, 5);
    // The played dates are the union of both uploads in ascending order. The last played date
    // stays from the first upload, because the second sent none.
    EXPECT_EQ(after.dailyStreak->playedDates, QStringLiteral(R"(["2026-02-27","2026-03-01","2026-03-02"])"));
    EXPECT_EQ(after.dailyStreak->lastPlayedDate, std::optional<QString>(QStringLiteral("2026-03-02")));
    // The same match id was uploaded twice and is stored once.
    ASSERT_EQ(after.matchHistory->size(), 1u);
    EXPECT_EQ(after.matchHistory->at(0).playedAt, upload.newMatchHistory.front().playedAt);

    auto tuning = sync.pullNinjaConfig();
    const auto config = runTask(std::move(tuning));
    ASSERT_TRUE(config.has_value());
    // The ninja game tuning comes from the backend's seeded configuration.
    EXPECT_EQ(config->value(QStringLiteral("fallTimeMedium")).toDouble(), 6.5);
}

TEST_F(DevBackendSmokeTest, LeaderboardRanksByUploadedXp)
{
    signInPupil();
    const QJsonObject board = get(QStringLiteral("/leaderboard/global")).toObject();
    const QJsonArray top = board.value(QStringLiteral("topPlayers")).toArray();
    ASSERT_GE(top.size(), 12);
    // Ranks are consecutive from 1, and scores never rise down the list.
    for (qsizetype i = 1; i < top.size(); ++i) {
        EXPECT_GE(top.at(i - 1)[QStringLiteral("score")].toInteger(), top.at(i)[QStringLiteral("score")].toInteger());
        EXPECT_EQ(top.at(i)[QStringLiteral("rank")].toInteger(), i + 1);
    }
    const qint64 rankBefore = board.value(QStringLiteral("currentUser"))[QStringLiteral("rank")].toInteger();
    EXPECT_GT(rankBefore, 1);

    // The upload goes to the raw endpoint with only maths progress, enough to lift the pupil above
    // every seeded player.
    post(QStringLiteral("/sync/bulk"), QJsonObject{{QStringLiteral("mathsProgress"),
                                                   QJsonObject{{QStringLiteral("totalXp"), 100000}, {QStringLiteral("highestStreak"), 1},
                                                               {QStringLiteral("gamesPlayed"), 1}}}});
    const QJsonObject after = get(QStringLiteral("/leaderboard/global")).toObject();
    EXPECT_EQ(after.value(QStringLiteral("currentUser"))[QStringLiteral("rank")].toInteger(), 1);
    EXPECT_EQ(after.value(QStringLiteral("topPlayers"))[0][QStringLiteral("id")].toString(), QStringLiteral("pupil-ada"));
}

TEST_F(DevBackendSmokeTest, LogoutRevokesThePupilTokenAndTheNextCallEndsTheSession)
{
    signInPupil();
    const QString token = tokens->studentToken().value_or(QString());
    ASSERT_FALSE(token.isEmpty());
    // Revoking at the backend leaves the local session untouched until a call is refused.
    runTask(pupilRepository()->revokeToken(token));
    EXPECT_TRUE(tokens->hasStudentSession());

    // The refusal makes the client end the pupil session, so the next call goes without a token.
    EXPECT_EQ(outcomeOf(api->get(QStringLiteral("/sync/snapshot"))), std::make_pair(401, QStringLiteral("AUTH_INVALID_TOKEN")));
    EXPECT_FALSE(tokens->hasStudentSession());
    // Without a token: the backend asks for one.
    EXPECT_EQ(outcomeOf(api->get(QStringLiteral("/sync/snapshot"))), std::make_pair(401, QStringLiteral("AUTH_REQUIRED")));
}

TEST_F(DevBackendSmokeTest, PersonalLoginReportsTheRegistrationStatus)
{
    const struct {
        QString email, password;
        QJsonValue status;
    } cases[] = {{kPersonalEmail, kPersonalPassword, QStringLiteral("completed")}, {kNewEmail, kNewPassword, QJsonValue::Null}};
    for (const auto &c : cases) {
        runTask(identity->signInWithPassword(c.email, c.password));
        const QJsonObject reply = post(QStringLiteral("/auth/login"), QJsonObject()).toObject();
        EXPECT_EQ(reply.value(QStringLiteral("user"))[QStringLiteral("registrationStatus")], c.status) << c.email.toStdString();
        EXPECT_EQ(reply.value(QStringLiteral("user"))[QStringLiteral("email")].toString(), c.email);
        runTask(identity->signOut());
    }

    // The registration steps go through the same login with the fields they set.
    runTask(identity->signInWithPassword(kNewEmail, kNewPassword));
    // The login body carries the display name and the next registration step, and the later PUT
    // must still see that name.
    post(QStringLiteral("/auth/login"), QJsonObject{{QStringLiteral("displayName"), QStringLiteral("Noa")},
                                                    {QStringLiteral("registrationStatus"), QStringLiteral("avatarSelection")}});
    auto put = api->put(QStringLiteral("/users/me"), QJsonObject{{QStringLiteral("avatarKey"), QStringLiteral("avatar_04")},
                                                                {QStringLiteral("registrationStatus"), QStringLiteral("completed")}});
    const QJsonObject user = runTask(std::move(put)).toObject().value(QStringLiteral("user")).toObject();
    EXPECT_EQ(user.value(QStringLiteral("displayName")).toString(), QStringLiteral("Noa"));
    EXPECT_EQ(user.value(QStringLiteral("registrationStatus")).toString(), QStringLiteral("completed"));
}

TEST_F(DevBackendSmokeTest, AccountCallsKeepToTheirKindOfLearner)
{
    signInPupil();
    // Both calls are personal-account only, so the pupil token is refused with 403.
    EXPECT_EQ(outcomeOf(api->post(QStringLiteral("/auth/login"), QJsonObject())), std::make_pair(403, QStringLiteral("FORBIDDEN")));
    EXPECT_EQ(outcomeOf(api->del(QStringLiteral("/user/account"))), std::make_pair(403, QStringLiteral("FORBIDDEN")));
    runTask(tokens->clearStudentToken());

    runTask(identity->signInWithPassword(kPersonalEmail, kPersonalPassword));
    // A number where a string is expected fails validation.
    auto fcm = api->patch(QStringLiteral("/auth/fcm-token"), QJsonObject{{QStringLiteral("fcmToken"), 7}});
    EXPECT_EQ(outcomeOf(std::move(fcm)), std::make_pair(400, QStringLiteral("VALIDATION_FAILED")));
    // An account is deleted as the program does it: the backend's account first, then the identity account with
    // the same token; only then are its tokens refused and the program signs the account out.
    const QString token = runTask(identity->idToken(false)).value_or(QString());
    auto removal = api->del(QStringLiteral("/user/account"));
    EXPECT_TRUE(runTask(std::move(removal)).isObject());
    EXPECT_NO_THROW(runTask(identity->deleteUser()));
    EXPECT_FALSE(identity->currentUser().has_value());
    EXPECT_THROW(runTask(identity->signInWithPassword(kPersonalEmail, kPersonalPassword)), IdentityException);
    // The deleted account's token is refused from then on.
    QNetworkAccessManager manager;
    // The raw request sends the old token directly, with no refresh or token manager in the way.
    QNetworkRequest snapshot(QUrl(backend->apiBaseUrl() + QStringLiteral("/sync/snapshot")));
    snapshot.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    QNetworkReply *reply = manager.get(snapshot);
    waitUntil([&] { return reply->isFinished(); });
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    reply->deleteLater();
}

TEST_F(DevBackendSmokeTest, AnExpiredPersonalTokenIsRefreshedOnce)
{
    // Tokens last 600 s, and moving the backend clock 601 s makes the program's token expired on
    // the server only.
    startBackend(BackendOptions{.tokenSeconds = 600});
    runTask(identity->signInWithPassword(kPersonalEmail, kPersonalPassword));
    EXPECT_TRUE(post(QStringLiteral("/auth/login"), QJsonObject()).isObject());

    // Only the backend's clock moves: the program still holds the token it believes fresh.
    backendTime->advance(std::chrono::seconds(601));
    // Clearing the log leaves only the calls of the retried login.
    backendLog.clear();
    const QJsonObject reply = post(QStringLiteral("/auth/login"), QJsonObject()).toObject();
    EXPECT_EQ(reply.value(QStringLiteral("user"))[QStringLiteral("email")].toString(), kPersonalEmail);
    EXPECT_TRUE(identity->currentUser().has_value());
    // Refused as expired, refreshed at the identity service, sent again.
    QStringList calls;
    for (const QString &line : backendLog)
        calls << line.section(QLatin1Char(' '), 1, 3);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("POST /auth/login 401"), QStringLiteral("POST /securetoken/v1/token 200"),
                                  QStringLiteral("POST /auth/login 200")}));
}

TEST_F(DevBackendSmokeTest, WebSocketHandshakeChecksTheToken)
{
    auto network = std::make_shared<FakeNetworkInfo>();
    // Each call builds a fresh service over the shared token manager, with zero jitter on
    // reconnect delays.
    const auto service = [&]() {
        VantrelWsService::Dependencies deps;
        deps.url = backend->wsBaseUrl();
        deps.client = std::make_shared<WebSocketClientImpl>();
        deps.networkInfo = network;
        deps.tokenManager = tokens;
        deps.lifecycle = std::make_shared<FakeAppLifecycle>();
        deps.timers = std::shared_ptr<TimerFactory>(time, time.get());
        deps.wallClock = std::shared_ptr<WallClock>(time, time.get());
        deps.jitter = [] { return 0; };
        return std::make_shared<VantrelWsService>(std::move(deps));
    };

    // A token the backend never issued is refused at the handshake.
    runTask(tokens->saveStudentSession(QStringLiteral("not-a-token"), false, QStringLiteral("pupil-ada")));
    auto refused = service();
    runTask(refused->connect());
    // The failed handshake sends the service into its reconnect wait (on the fake clock, so it stays there).
    EXPECT_TRUE(waitUntil([&] { return refused->state() == WsConnectionState::reconnecting; }));
    refused->disconnect();

    signInPupil();
    auto accepted = service();
    QList<QJsonObject> events;
    auto subscription = accepted->events().listen([&](const QJsonObject &event) { events << event; });
    runTask(accepted->connect());
    ASSERT_TRUE(waitUntil([&] { return accepted->state() == WsConnectionState::connected; }));

    // Signing out revokes the token: the server says so on the socket and the pupil session ends.
    runTask(pupilRepository()->revokeToken(tokens->studentToken().value_or(QString())));
    ASSERT_TRUE(waitUntil([&] { return !tokens->hasStudentSession(); }));
    bool sawError = false;
    // The test scans every received event for an error with the invalid-token code.
    for (const QJsonObject &event : events)
        sawError |= event.value(QStringLiteral("event")) == QStringLiteral("error")
            && event.value(QStringLiteral("code")) == QStringLiteral("AUTH_INVALID_TOKEN");
    EXPECT_TRUE(sawError);
    accepted->disconnect();
}

TEST_F(DevBackendSmokeTest, RequiredVersionRaisesTheUpdateGateButLeavesTheHealthProbe)
{
    // The probe still reports online even though every versioned API call is refused.
    startBackend(BackendOptions{.requireVersion = QStringLiteral("9.0.0")});
    NetworkInfoImpl network(onlineCheckUris(backend->apiBaseUrl(), {}), std::shared_ptr<TimerFactory>(time, time.get()));
    auto connected = network.isConnected();
    EXPECT_TRUE(runTask(std::move(connected)));

    // The default client version is below the required 9.0.0, so the backend answers 426 and the
    // gate records the minimum version.
    EXPECT_EQ(outcomeOf(client(false)->get(QStringLiteral("/institutions/public"))), std::make_pair(426, QStringLiteral("UPDATE_REQUIRED")));
    ASSERT_TRUE(gate.state().has_value());
    EXPECT_EQ(gate.state()->minVersion, std::optional<QString>(QStringLiteral("9.0.0")));
    // A client reporting a version above the minimum passes the same route.
    auto current = client(false, QStringLiteral("9.0.1"))->get(QStringLiteral("/institutions/public"));
    EXPECT_TRUE(runTask(std::move(current)).isArray());
}

TEST_F(DevBackendSmokeTest, UpdateFeedOffersTheNamedOrRequiredRelease)
{
    // The feed is fetched without the API client. The result is empty unless the feed holds
    // exactly one release.
    const auto feedVersion = [this]() {
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/downloads/windows/appcast.xml").arg(backend->httpPort()))));
        waitUntil([&] { return reply->isFinished(); });
        const auto items = readAppcast(reply->readAll());
        reply->deleteLater();
        return items && items->size() == 1 ? items->front().version : QString();
    };
    // By default the feed offers the version the app was built with.
    EXPECT_EQ(feedVersion(), QStringLiteral(VANTREL_APP_VERSION));
    startBackend(BackendOptions{.offerVersion = QStringLiteral("9.9.0")});
    EXPECT_EQ(feedVersion(), QStringLiteral("9.9.0"));
    // A required version with nothing else offered: "Update now" must find that release.
    startBackend(BackendOptions{.requireVersion = QStringLiteral("9.1.0")});
    EXPECT_EQ(feedVersion(), QStringLiteral("9.1.0"));
    // When both options are set, the offered version wins over the required one.
    startBackend(BackendOptions{.requireVersion = QStringLiteral("9.1.0"), .offerVersion = QStringLiteral("9.9.0")});
    EXPECT_EQ(feedVersion(), QStringLiteral("9.9.0"));
}

TEST_F(DevBackendSmokeTest, BadBodiesGetValidationFailedAndTheBackendGoesOn)
{
    signInPupil();
    QNetworkAccessManager manager;
    // Sends an arbitrary body with the pupil token, bypassing the API client's JSON encoding. The
    // code is read from the body's error object and is empty on success.
    const auto raw = [&](const QByteArray &body) {
        QNetworkRequest request(QUrl(backend->apiBaseUrl() + QStringLiteral("/sync/bulk")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Authorization", "Bearer " + tokens->studentToken().value_or(QString()).toLatin1());
        QNetworkReply *reply = manager.post(request, body);
        waitUntil([&] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString code = QJsonDocument::fromJson(reply->readAll()).object()[QStringLiteral("error")][QStringLiteral("code")].toString();
        reply->deleteLater();
        return std::make_pair(status, code);
    };
    const std::pair<int, QString> bad{400, QStringLiteral("VALIDATION_FAILED")};
    // The bad bodies are not JSON, a top-level array, a non-object section, a string where a
    // number is expected, a non-object list item, and a match entry with only an id.
    for (const QByteArray &body : {QByteArray("{not json"), QByteArray("[1,2]"), QByteArray(R"({"mathsProgress": 5})"),
                                   QByteArray(R"({"mathsProgress": {"totalXp": "lots"}})"),
                                   QByteArray(R"({"zunoLevelProgress": [7]})"),
                                   QByteArray(R"({"newMatchHistory": [{"id": "m"}]})")})
        EXPECT_EQ(raw(body), bad) << body.toStdString();
    // An empty object is a valid upload that changes nothing.
    EXPECT_EQ(raw("{}"), std::make_pair(200, QString()));
    EXPECT_EQ(outcomeOf(api->get(QStringLiteral("/no/such/path"))).first, 404);
    // After all the refusals, the backend still serves an authenticated call.
    EXPECT_TRUE(get(QStringLiteral("/sync/snapshot")).isObject());
}

TEST_F(DevBackendSmokeTest, StateSurvivesARestartAndTheLogHoldsNoSecret)
{
    signInPupil();
    const QString pupilToken = tokens->studentToken().value_or(QString());
    // The pupil's progress, the new personal account and its display name must all come back after
    // the restart.
    post(QStringLiteral("/sync/bulk"), QJsonObject{{QStringLiteral("zunoProgress"), QJsonObject{{QStringLiteral("highestUnlockedSection"), 4}}}});
    runTask(tokens->clearStudentToken());
    runTask(identity->signUp(QStringLiteral("kai@vantrel.test"), QStringLiteral("secret-77")));
    const QString personalToken = runTask(identity->idToken(false)).value_or(QString());
    post(QStringLiteral("/auth/login"), QJsonObject{{QStringLiteral("displayName"), QStringLiteral("Kai")}});
    runTask(identity->signOut());

    // The restart reuses the fixture's data folder.
    startBackend();
    EXPECT_FALSE(backend->seedTable().isEmpty());
    runTask(identity->signInWithPassword(QStringLiteral("kai@vantrel.test"), QStringLiteral("secret-77")));
    const QJsonObject login = post(QStringLiteral("/auth/login"), QJsonObject()).toObject();
    EXPECT_EQ(login.value(QStringLiteral("user"))[QStringLiteral("displayName")].toString(), QStringLiteral("Kai"));
    runTask(identity->signOut());
    signInPupil();
    EXPECT_EQ(get(QStringLiteral("/sync/snapshot"))[QStringLiteral("zunoProgress")][QStringLiteral("highestUnlockedSection")].toInt(), 4);

    // The log covers both backend runs, since the fixture never clears it here.
    const QString log = backendLog.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("POST /auth/institution/login 200")));
    // No PIN, password or token issued during the test may appear in any log line.
    for (const QString &secret : {QStringLiteral("1234"), QStringLiteral("secret-77"), pupilToken, personalToken,
                                  tokens->studentToken().value_or(QStringLiteral("-"))})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

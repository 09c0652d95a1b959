/*
 * Tests the token manager that picks the bearer for API calls. A pupil (student) session, held in
 * memory and optionally persisted as JSON in a key store, wins over the identity provider's token.
 * The fixture wires the manager to an in-memory key store that can be made to fail reads, writes
 * and removes, a fake identity, a fake clock, and a preferences file in a temporary directory
 * reached through a lambda. The tests cover restoring stored entries, the expiry read from the
 * token's payload, clearing only the session a rejected token belongs to, and finishing a failed
 * wipe on the next restore through a pending flag in preferences.
 */
#include "app/core/managers/token_manager.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a three-part token: a base64url header and a compact JSON payload, both without padding,
// plus a fixed third part. The payload is the only part these tests read.
QString jwt(const QJsonObject &payload)
{
    const auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256"})") + QLatin1Char('.') + part(QJsonDocument(payload).toJson(QJsonDocument::Compact))
        + QStringLiteral(".c2ln");
}

// Turns an object into compact JSON text, the form a stored session entry takes.
QString stored(const QJsonObject &object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

class TokenManagerTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the directory and the shared fakes exist before
    // the preferences and the manager. The manager reaches the preferences through a lambda.
    TokenManagerTest()
        : prefs(dir.filePath(QStringLiteral("prefs.json"))),
          manager(keys, identity, time, [this]() { return &prefs; })
    {
    }
    ~TokenManagerTest() override
    {
        // Tokens are never written to the log, whatever the outcome.
        for (const char *secret : {"pupil-token", "firebase-token", "eyJ"})
            EXPECT_FALSE(LogCapture::contains(QString::fromLatin1(secret))) << secret;
    }
    qint64 nowSeconds() const { return time->now().toUTC().toSecsSinceEpoch(); }
    // Flushing delivers queued clear notifications before the counter is read.
    int clearedEvents()
    {
        FakeTime::flush();
        return cleared;
    }
    // The returned Subscription must be kept alive for the counting to continue.
    Subscription listenCleared()
    {
        return manager.studentTokenCleared().listen([this](const std::monostate &) { ++cleared; });
    }

    QTemporaryDir dir;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<FakeIdentityAuth> identity = std::make_shared<FakeIdentityAuth>();
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    PreferencesStore prefs;
    TokenManager manager;
    int cleared = 0;
};

struct RestoreCase {
    const char *name;
    std::optional<QString> entry; // none: no entry
    // When set, key store reads fail for this case.
    bool failRead;
    bool expectWiped;  // restore yields true and the entry is gone
    bool expectHeld;   // a pupil session is held afterwards
    // Whether the read-failure warning must appear in the log.
    bool expectWarning;
};

TEST_F(TokenManagerTest, RestoreTable)
{
    // Expiry is compared with this second. An exp equal to it counts as expired, and one second
    // later still counts as valid.
    const qint64 now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC).toSecsSinceEpoch();
    const QList<RestoreCase> cases = {
        {"missing", std::nullopt, false, false, false, false},
        {"unreadable", QStringLiteral("{}"), true, false, false, true},
        {"empty text", QString(), false, false, false, false},
        {"malformed json", QStringLiteral("{not json"), false, true, false, false},
        {"json list", QStringLiteral("[1]"), false, true, false, false},
        {"empty token", stored({{"token", ""}, {"userId", "u1"}, {"exp", QJsonValue::Null}}), false, true, false, false},
        {"token not text", stored({{"token", 5}, {"userId", "u1"}}), false, true, false, false},
        {"user id missing", stored({{"token", "t"}}), false, true, false, false},
        {"expired this second", stored({{"token", "t"}, {"userId", "u1"}, {"exp", double(now)}}), false, true, false, false},
        {"expired long ago", stored({{"token", "t"}, {"userId", "u1"}, {"exp", double(now - 3600)}}), false, true, false, false},
        {"valid next second", stored({{"token", "t"}, {"userId", "u1"}, {"exp", double(now + 1)}}), false, false, true, false},
        {"exp null", stored({{"token", "t"}, {"userId", "u1"}, {"exp", QJsonValue::Null}}), false, false, true, false},
        {"exp as text", stored({{"token", "t"}, {"userId", "u1"}, {"exp", "0"}}), false, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture::clear();
        auto keyStore = std::make_shared<MemoryKeyStore>();
        PreferencesStore casePrefs(dir.filePath(QStringLiteral("case-%1.json").arg(QString::fromLatin1(c.name))));
        // Each case gets its own key store and preferences file, so no state carries over between
        // cases.
        TokenManager m(keyStore, identity, time, [&]() { return &casePrefs; });
        // A legacy token entry is seeded in every case, and restore must remove it whatever
        // happens to the session entry.
        keyStore->entries.insert(TokenManager::kLegacyTokenKey, QStringLiteral("old"));
        if (c.entry)
            keyStore->entries.insert(TokenManager::kSessionKey, *c.entry);
        keyStore->failReads = c.failRead;

        // Restore returns true exactly when it wiped the stored session.
        EXPECT_EQ(runTask(m.restore()), c.expectWiped);
        EXPECT_EQ(m.hasStudentSession(), c.expectHeld);
        EXPECT_FALSE(keyStore->entries.contains(TokenManager::kLegacyTokenKey));
        if (c.expectWiped) {
            EXPECT_FALSE(keyStore->entries.contains(TokenManager::kSessionKey));
        } else if (c.entry) {
            EXPECT_TRUE(keyStore->entries.contains(TokenManager::kSessionKey));
        }
        if (c.expectHeld) {
            const auto bearer = runTask(m.bearer());
            ASSERT_TRUE(bearer);
            EXPECT_EQ(*bearer, (Bearer{TokenKind::student, QStringLiteral("t")}));
            EXPECT_EQ(m.studentUserId(), QStringLiteral("u1"));
        }
        EXPECT_EQ(LogCapture::contains(QStringLiteral("TokenManager: could not read the student session: ")), c.expectWarning);
    }
}

TEST_F(TokenManagerTest, PupilTokenWinsOverPersonalTokenEvenWithForcedRefresh)
{
    identity->signIn();
    EXPECT_EQ(runTask(manager.bearer()), (Bearer{TokenKind::firebase, QStringLiteral("firebase-token-1")}));
    // A forced refresh fetches a new identity token, which is why the number increases.
    EXPECT_EQ(runTask(manager.bearer(true)), (Bearer{TokenKind::firebase, QStringLiteral("firebase-token-2")}));

    EXPECT_EQ(manager.studentToken(), std::nullopt) << "the personal token is never reported as the pupil's";
    // The pupil session here is kept in memory only (the false argument).
    runTask(manager.saveStudentSession(QStringLiteral("pupil-token"), false, QStringLiteral("p1")));
    // Clearing the identity call log lets the test prove that a held pupil session answers bearer
    // requests, forced or not, without touching the identity provider.
    identity->calls.clear();
    EXPECT_EQ(runTask(manager.bearer()), (Bearer{TokenKind::student, QStringLiteral("pupil-token")}));
    EXPECT_EQ(runTask(manager.bearer(true)), (Bearer{TokenKind::student, QStringLiteral("pupil-token")}));
    EXPECT_EQ(manager.studentToken(), QStringLiteral("pupil-token"));
    EXPECT_TRUE(identity->calls.isEmpty());
    runTask(manager.clearStudentToken());
    EXPECT_EQ(manager.studentToken(), std::nullopt);
}

TEST_F(TokenManagerTest, BearerWithoutAnySessionIsNoneAndIdentityFailuresPropagate)
{
    // With no pupil session and nobody signed in, there is no bearer.
    EXPECT_FALSE(runTask(manager.bearer()));
    identity->signIn();
    identity->failure = QStringLiteral("identity down");
    // An identity provider failure propagates as runtime_error.
    EXPECT_THROW(runTask(manager.bearer()), std::runtime_error);
}

TEST_F(TokenManagerTest, PersistedSessionStoresTheExpiryClaimAndRestoresInANewManager)
{
    // The exp claim has a fraction (.7), and the entry stores it truncated to 1900000000.0.
    const QString token = jwt({{"sub", "p1"}, {"exp", 1900000000.7}});
    runTask(manager.saveStudentSession(token, true, QStringLiteral("p1")));
    const QJsonObject entry = QJsonDocument::fromJson(keys->entries.value(TokenManager::kSessionKey).toUtf8()).object();
    EXPECT_EQ(entry.value("token").toString(), token);
    EXPECT_EQ(entry.value("userId").toString(), QStringLiteral("p1"));
    EXPECT_EQ(entry.value("exp").toDouble(), 1900000000.0);

    // A new manager over the same key store and preferences restores the session. Restore returns
    // false because nothing was wiped.
    TokenManager next(keys, identity, time, [this]() { return &prefs; });
    EXPECT_FALSE(runTask(next.restore()));
    EXPECT_EQ(runTask(next.bearer()), (Bearer{TokenKind::student, token}));
}

TEST_F(TokenManagerTest, TokensWithoutReadableClaimsAreStoredWithNullExpiry)
{
    // Each of these is stored with a null exp: a one-part token, an undecodable payload, a payload
    // that is a JSON list, a four-part token, and a textual exp.
    const QStringList tokens = {QStringLiteral("opaque"), QStringLiteral("a.%%%.c"), QStringLiteral("a.") + QString::fromLatin1(QByteArray("[1,2]").toBase64(QByteArray::Base64UrlEncoding)) + QStringLiteral(".c"),
                                QStringLiteral("a.b.c.d"), jwt({{"exp", "soon"}})};
    for (const QString &token : tokens) {
        SCOPED_TRACE(token.toStdString());
        runTask(manager.saveStudentSession(token, true, QStringLiteral("p1")));
        const QJsonObject entry = QJsonDocument::fromJson(keys->entries.value(TokenManager::kSessionKey).toUtf8()).object();
        EXPECT_TRUE(entry.value("exp").isNull());
    }
    // jwtClaims returns the payload's JSON object.
    EXPECT_EQ(TokenManager::jwtClaims(jwt({{"exp", 5}})), (QJsonObject{{"exp", 5}}));
}

TEST_F(TokenManagerTest, FailedWriteRaisesAndKeepsTheSessionInMemory)
{
    keys->failWrites = true;
    try {
        // The write fails, so saving throws SecureStorageWriteException with this exact message.
        runTask(manager.saveStudentSession(QStringLiteral("pupil-token"), true, QStringLiteral("p1")));
        FAIL() << "no exception";
    } catch (const SecureStorageWriteException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("SecureStorageWriteException(write failed)"));
    }
    // The session is still held in memory after the failed write.
    EXPECT_EQ(runTask(manager.bearer()), (Bearer{TokenKind::student, QStringLiteral("pupil-token")}));
}

TEST_F(TokenManagerTest, MemoryOnlySessionWipesAStoredOne)
{
    keys->entries.insert(TokenManager::kSessionKey, QStringLiteral("{}"));
    // A memory-only save removes the stored entry, so a later restore cannot bring back the older
    // session.
    runTask(manager.saveStudentSession(QStringLiteral("t2"), false, QStringLiteral("p2")));
    EXPECT_FALSE(keys->entries.contains(TokenManager::kSessionKey));
    EXPECT_TRUE(manager.hasStudentSession());
}

TEST_F(TokenManagerTest, ClearOnlyEndsTheSessionTheRejectedTokenBelongsTo)
{
    auto sub = listenCleared();
    runTask(manager.saveStudentSession(QStringLiteral("new"), true, QStringLiteral("p1")));

    // The rejected token is not the one held, so nothing is cleared, stored or announced.
    runTask(manager.clearStudentToken(QStringLiteral("old")));
    EXPECT_EQ(clearedEvents(), 0);
    EXPECT_TRUE(keys->entries.contains(TokenManager::kSessionKey));
    EXPECT_TRUE(manager.hasStudentSession());

    // Clearing the held token wipes the entry, ends the session and announces it once.
    runTask(manager.clearStudentToken(QStringLiteral("new")));
    EXPECT_EQ(clearedEvents(), 1);
    EXPECT_FALSE(keys->entries.contains(TokenManager::kSessionKey));
    EXPECT_FALSE(manager.hasStudentSession());

    // Nothing held: clearing wipes the store but announces nothing.
    keys->entries.insert(TokenManager::kSessionKey, QStringLiteral("{}"));
    runTask(manager.clearStudentToken());
    EXPECT_EQ(clearedEvents(), 1);
    EXPECT_FALSE(keys->entries.contains(TokenManager::kSessionKey));
}

// When removal fails, the manager overwrites the entry with empty text. That write succeeds, so no
// pending flag is left.
TEST_F(TokenManagerTest, DeleteFailureFallsBackToEmptyingTheEntry)
{
    runTask(manager.saveStudentSession(QStringLiteral("t"), true, QStringLiteral("p1")));
    keys->failRemoves = true;
    runTask(manager.clearStudentToken());
    EXPECT_EQ(keys->entries.value(TokenManager::kSessionKey), QString());
    EXPECT_FALSE(prefs.containsKey(TokenManager::kClearPendingKey));
}

TEST_F(TokenManagerTest, FailedWipeIsFinishedByTheNextRestoreEvenWhenTheEntryReadsFine)
{
    // The exp lies far ahead, so the stored entry would restore as valid if it were left in place.
    const QString token = jwt({{"exp", 4000000000.0}});
    runTask(manager.saveStudentSession(token, true, QStringLiteral("p1")));
    const QString entry = keys->entries.value(TokenManager::kSessionKey);
    keys->failRemoves = true;
    keys->failWrites = true;
    // Both removal and overwrite fail. The manager logs the failure, sets the pending flag in
    // preferences and leaves the entry unchanged.
    runTask(manager.clearStudentToken());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("TokenManager: SECURE_STORAGE_CLEAR_FAILED: ")));
    EXPECT_EQ(prefs.getBool(TokenManager::kClearPendingKey), true);
    EXPECT_EQ(keys->entries.value(TokenManager::kSessionKey), entry);

    keys->failRemoves = false;
    keys->failWrites = false;
    // A new manager with working storage sees the flag and wipes the readable entry. Restore then
    // returns true, holds no session and clears the flag.
    TokenManager next(keys, identity, time, [this]() { return &prefs; });
    EXPECT_TRUE(runTask(next.restore()));
    EXPECT_FALSE(next.hasStudentSession());
    EXPECT_FALSE(keys->entries.contains(TokenManager::kSessionKey));
    EXPECT_FALSE(prefs.containsKey(TokenManager::kClearPendingKey));
    EXPECT_FALSE(LogCapture::contains(token));
}

} // namespace

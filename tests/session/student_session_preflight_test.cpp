/*
 * Runs runStudentSessionPreflight over an in-memory key store, a preferences file in a fresh
 * temporary folder and a token manager reading both. Each table row sets whether the install
 * marker exists, what session is stored and how the classroom-workstation check answers. It then
 * checks the wipe count, which keys survive and whether the token manager holds the pupil session.
 * Every row also expects the legacy token key gone and the marker set afterwards. The second test
 * makes every delete fail and checks that each failure is logged while the marker is still
 * written.
 */
#include "app/shell/session/student_session_preflight.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// unreadable stores a valid session but makes every read fail; invalid stores text that is not
// JSON.
enum class Stored { none, valid, invalid, unreadable };
// failing makes the check throw.
enum class Workstation { no, yes, failing };

struct Row {
    const char *name;
    bool marker;
    Stored stored;
    Workstation workstation;
    bool wipes;
    bool sessionLeft;
    bool schoolLeft;
    bool restored; // the token manager holds the pupil session afterwards
};

TEST(StudentSessionPreflightTest, MarkerStoredSessionAndWorkstationDecideWhatIsDeletedAndWiped)
{
    // For example, a home install (marker set) with a valid session and no workstation wipes
    // nothing, keeps session and school, and restores the session. The same session on a
    // workstation is wiped and deleted. A throwing check wipes only when a session was stored, and
    // only first-run rows delete the last school.
    const QList<Row> rows = {
        {"first run with a stored session", false, Stored::valid, Workstation::no, true, false, false, false},
        {"first run without one", false, Stored::none, Workstation::no, false, false, false, false},
        {"first run, store unreadable", false, Stored::unreadable, Workstation::no, false, false, false, false},
        {"home, valid session", true, Stored::valid, Workstation::no, false, true, true, true},
        {"home, session restore discards", true, Stored::invalid, Workstation::no, true, false, true, false},
        {"workstation with a session", true, Stored::valid, Workstation::yes, true, false, true, false},
        {"workstation without one", true, Stored::none, Workstation::yes, true, false, true, false},
        {"failing check with a session", true, Stored::valid, Workstation::failing, true, false, true, false},
        {"failing check without one", true, Stored::none, Workstation::failing, false, false, true, false},
        {"failing check, store unreadable", true, Stored::unreadable, Workstation::failing, false, false, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        // Each row gets a fresh folder, so the marker is absent unless the row sets it.
        auto prefs = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("p.json")));
        auto keys = std::make_shared<MemoryKeyStore>();
        auto time = std::make_shared<FakeTime>();
        auto tokens = std::make_shared<TokenManager>(keys, std::make_shared<FakeIdentityAuth>(), time,
                                                     [prefs]() { return prefs.get(); });
        if (row.marker)
            prefs->setBool(kInstallMarkerKey, true);
        // Every row starts with a last-school entry and a legacy token, so schoolLeft and the
        // legacy-key check always have something to look for.
        keys->entries.insert(QStringLiteral("vtrl_last_school"), QStringLiteral("{\"id\":\"s\",\"name\":\"S\"}"));
        keys->entries.insert(TokenManager::kLegacyTokenKey, QStringLiteral("old"));
        if (row.stored == Stored::valid || row.stored == Stored::unreadable)
            keys->entries.insert(TokenManager::kSessionKey, QStringLiteral(R"({"token":"t","userId":"p-1","exp":null})"));
        if (row.stored == Stored::invalid)
            keys->entries.insert(TokenManager::kSessionKey, QStringLiteral("not json"));
        keys->failReads = row.stored == Stored::unreadable;

        int wipes = 0;
        StudentSessionPreflightInput input;
        input.wipe = [&wipes]() -> QCoro::Task<void> {
            ++wipes;
            co_return;
        };
        input.isClassroomWorkstation = [w = row.workstation]() -> QCoro::Task<bool> {
            if (w == Workstation::failing)
                throw std::runtime_error("unreadable setting");
            co_return w == Workstation::yes;
        };
        input.preferences = prefs;
        input.tokens = tokens;
        input.keyStore = keys;
        runTask(runStudentSessionPreflight(input));

        EXPECT_EQ(wipes, row.wipes ? 1 : 0);
        // A key left with an empty value counts as deleted.
        EXPECT_EQ(keys->entries.contains(TokenManager::kSessionKey) && !keys->entries.value(TokenManager::kSessionKey).isEmpty(),
                  row.sessionLeft);
        EXPECT_EQ(keys->entries.contains(QStringLiteral("vtrl_last_school")), row.schoolLeft);
        EXPECT_FALSE(keys->entries.contains(TokenManager::kLegacyTokenKey));
        EXPECT_EQ(prefs->getBool(kInstallMarkerKey), std::optional<bool>(true));
        EXPECT_EQ(tokens->hasStudentSession(), row.restored);
    }
}

TEST(StudentSessionPreflightTest, FailedDeletionsAreLoggedAndTheRestStillRuns)
{
    QTemporaryDir dir;
    auto prefs = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("p.json")));
    auto keys = std::make_shared<MemoryKeyStore>();
    keys->failRemoves = true;
    auto tokens = std::make_shared<TokenManager>(keys, std::make_shared<FakeIdentityAuth>(), std::make_shared<FakeTime>(),
                                                 [prefs]() { return prefs.get(); });
    // The fields in order are wipe, the workstation check (false), preferences, tokens and the key
    // store. With a fresh preferences file, this is a first run.
    StudentSessionPreflightInput input{[]() -> QCoro::Task<void> { co_return; },
                                       []() -> QCoro::Task<bool> { co_return false; }, prefs, tokens, keys};
    runTask(runStudentSessionPreflight(input));
    for (const char *key : {"vtrl_student_session", "vtrl_student_token", "vtrl_last_school"})
        EXPECT_TRUE(LogCapture::contains(QStringLiteral("Student session preflight: could not delete ") + QLatin1String(key)));
    EXPECT_EQ(prefs->getBool(kInstallMarkerKey), std::optional<bool>(true));
}

} // namespace

/*
 * Checks that signing out of a personal session keeps both audio flags. The fixture signs in a
 * learner whose profile flag is already set, so the start can settle at ready. The test turns both
 * sounds off through the notifier and ends the session. It then reads the flags back from the same
 * notifier instance and from a second store opened on the preferences file.
 */
#include "app/core/providers/audio_settings_provider.h"
#include "app/core/session/session_storage_cleaner.h"
#include "tests/session/session_test_base.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace {

// A personal learner signed in over the fake back end, in a container built as the application's.
class AudioSettingsSessionTest : public SessionTestBase {
protected:
    AudioSettingsSessionTest()
    {
        LogCapture::clear();
        const QString uid = service.addAccount(QStringLiteral("bo@example.com"), QStringLiteral("pw-123456"), QStringLiteral("Bo"));
        // The profile flag is set and the login reply below reports a completed registration, so
        // the start settles at ready instead of an onboarding status.
        prefs->setBool(uid + QStringLiteral("_profile_completed"), true);
        backend.handle(QStringLiteral("POST"), QStringLiteral("/auth/login"), [](const RecordedRequest &) {
            const QJsonObject user{{QStringLiteral("displayName"), QStringLiteral("Bo")},
                                   {QStringLiteral("registrationStatus"), QStringLiteral("completed")}};
            return FakeReply::json(200, QJsonObject{{QStringLiteral("user"), user}});
        });
        // Every other request gets an empty JSON object with status 200, so background calls made
        // after sign-in do not fail.
        backend.setFallback([](const RecordedRequest &) { return FakeReply::json(200, QJsonObject{}); });
        container = std::make_unique<ProviderContainer>(sessionOverrides());
        session = container->read(sessionLifecycleServiceProvider);
        runTask(identity->signInWithPassword(QStringLiteral("bo@example.com"), QStringLiteral("pw-123456")));
    }
    ~AudioSettingsSessionTest() override
    {
        if (container)
            endSessionAndDropContainer();
    }
};

TEST_F(AudioSettingsSessionTest, SigningOutKeepsBothFlagsAndTheNotifiersState)
{
    ASSERT_TRUE(settlesAt(SessionStatus::ready));
    const auto notifier = container->read(audioSettingsNotifierProvider);
    notifier->toggleBgm(false);
    notifier->toggleSfx(false);
    // These checks pin the cleaner's keep list, which the teardown's wipe relies on to spare both
    // keys.
    EXPECT_TRUE(SessionStorageCleaner::keeps(QStringLiteral("bgm_enabled")));
    EXPECT_TRUE(SessionStorageCleaner::keeps(QStringLiteral("sfx_enabled")));

    runTask(session->endSession());
    ASSERT_EQ(session->state().status, SessionStatus::unauthenticated);
    // This log line shows the wipe really ran, so the flags checked below survived a real clear
    // rather than no clear at all.
    ASSERT_TRUE(LogCapture::contains(QStringLiteral("SessionTeardown: System cleared!"))) << "the storage was wiped";

    EXPECT_EQ(container->read(audioSettingsNotifierProvider), notifier) << "not rebuilt at sign-out";
    EXPECT_EQ(notifier->state(), (AudioSettings{false, false}));
    // A second store opened on the same file shows that the flags reached the file, not only the
    // live store's memory.
    const PreferencesStore onDisk(prefs->filePath());
    EXPECT_EQ(onDisk.getBool(QStringLiteral("bgm_enabled")), false);
    EXPECT_EQ(onDisk.getBool(QStringLiteral("sfx_enabled")), false);
}

} // namespace

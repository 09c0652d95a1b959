/*
 * Tests the audio settings notifier taken from the provider container. It reads bgm_enabled and
 * sfx_enabled from the shared preferences store when first read, and publishes each toggle before
 * storing it. A failed write keeps the published state and is only logged. The fixture overrides
 * sharedPreferencesProvider with a chosen store in a new container per call, and reopened opens
 * another store on the same file to read back what was persisted.
 */
#include "app/core/providers/audio_settings_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AudioSettingsTest : public ::testing::Test {
protected:
    AudioSettingsTest() { LogCapture::clear(); }

    std::shared_ptr<AudioSettingsNotifier> notifierOver(std::shared_ptr<PreferencesStore> store)
    {
        // Assigning the new container destroys the previous one, so each call yields a notifier
        // over only the store passed in.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{overrideWithValue(sharedPreferencesProvider, std::move(store))});
        return container->read(audioSettingsNotifierProvider);
    }
    std::shared_ptr<PreferencesStore> reopened() const
    {
        // Each call opens a separate store on the same prefs.json.
        return std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> prefs = reopened();
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(AudioSettingsTest, TheStoredFlagsAreReadAtFirstUseAndAMissingOrMistypedOneIsOn)
{
    struct Case {
        const char *name;
        std::function<void(PreferencesStore &)> stored;
        AudioSettings expected;
    };
    const std::vector<Case> cases = {
        {"nothing stored", [](PreferencesStore &) {}, AudioSettings{true, true}},
        {"music off", [](PreferencesStore &p) { p.setBool(QStringLiteral("bgm_enabled"), false); }, AudioSettings{false, true}},
        {"both off",
         [](PreferencesStore &p) {
             p.setBool(QStringLiteral("bgm_enabled"), false);
             p.setBool(QStringLiteral("sfx_enabled"), false);
         },
         AudioSettings{false, false}},
        {"a text where a flag belongs", [](PreferencesStore &p) { p.setString(QStringLiteral("sfx_enabled"), QStringLiteral("false")); },
         AudioSettings{true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The writing store is cleared so flags from an earlier case do not carry over.
        prefs->clear();
        c.stored(*prefs);
        // The notifier reads a freshly opened store, so the expected state must come from what
        // reached the file.
        const auto notifier = notifierOver(reopened());
        // Already there when first read: no later load can overwrite a switch moved from now on.
        EXPECT_EQ(notifier->state(), c.expected);
        // Reading the provider again must return the same notifier instance.
        EXPECT_EQ(container->read(audioSettingsNotifierProvider), notifier) << "one notifier for the run";
    }
}

TEST_F(AudioSettingsTest, AToggleIsPublishedBeforeItIsStoredAndSurvivesARestart)
{
    prefs->setBool(QStringLiteral("bgm_enabled"), false);
    const auto notifier = notifierOver(prefs);
    std::vector<std::pair<AudioSettings, std::optional<bool>>> heard; // the state and what the store held then
    // Each stateChanged records the new state and the store's sfx value at that moment, showing
    // whether publishing or storing came first.
    QObject::connect(notifier.get(), &NotifierBase::stateChanged, [&] {
        heard.emplace_back(notifier->state(), prefs->getBool(QStringLiteral("sfx_enabled")));
    });

    notifier->toggleSfx(false);
    notifier->toggleBgm(true);
    ASSERT_EQ(heard.size(), 2u);
    // The store still lacks sfx_enabled when the first change is heard.
    EXPECT_EQ(heard[0], std::pair(AudioSettings{false, false}, std::optional<bool>())) << "published, not yet stored";
    EXPECT_EQ(heard[1].first, (AudioSettings{true, false}));
    EXPECT_EQ(reopened()->getBool(QStringLiteral("sfx_enabled")), false);
    EXPECT_EQ(reopened()->getBool(QStringLiteral("bgm_enabled")), true);
    // A new notifier over a reopened store starts from the toggled values.
    EXPECT_EQ(notifierOver(reopened())->state(), (AudioSettings{true, false}));
}

TEST_F(AudioSettingsTest, AFailedStoreKeepsThePublishedValueAndIsOnlyLogged)
{
    // A file where the store's folder should be: no write can succeed.
    ASSERT_TRUE(writeTestFile(dir.filePath(QStringLiteral("blocked"))));
    // "blocked" is a plain file, so the store's folder cannot exist and every write fails.
    const auto notifier = notifierOver(std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("blocked/prefs.json"))));

    notifier->toggleBgm(false);
    EXPECT_EQ(notifier->state(), (AudioSettings{false, true}));
    // The failure is logged rather than thrown, and the state keeps the toggled value.
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("AudioSettingsNotifier: could not store bgm_enabled")))
        << LogCapture::dump().toStdString();
    // Toggling still works after a failed write.
    notifier->toggleSfx(false);
    EXPECT_EQ(notifier->state(), (AudioSettings{false, false}));
}

TEST(AudioSettingsRecordTest, CopyWithChangesOnlyTheGivenFlags)
{
    // Default-constructed settings have both flags on.
    const AudioSettings both;
    EXPECT_EQ(both, (AudioSettings{true, true}));
    EXPECT_EQ(both.copyWith({.sfxEnabled = false}), (AudioSettings{true, false}));
    // An empty copyWith changes nothing, so only the named flag differs.
    EXPECT_EQ(both.copyWith({.bgmEnabled = false}).copyWith({}), (AudioSettings{false, true}));
    // Turning off different flags gives different records.
    EXPECT_NE(both.copyWith({.bgmEnabled = false}), both.copyWith({.sfxEnabled = false}));
}

} // namespace

// Every sound decodes to its end through Qt Multimedia, with the length it is made for.
#include "app/core/config/app_assets.h"
#include "app/core/config/asset_images.h"
#include "tests/assets/sound_decoding.h"

#include <gtest/gtest.h>

struct SoundCase {
    const char *path;
    double minSeconds;
    double maxSeconds;
};

class AssetSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(AssetSounds, DecodesToTheEndWithinItsLength)
{
    const SoundCase c = GetParam();
    AppAssets::ensureLoaded();
    const DecodedSound sound = decodeSound(AssetImages::resourcePath(QString::fromLatin1(c.path)));
    ASSERT_TRUE(sound.error.isEmpty()) << qPrintable(sound.error);
    EXPECT_GE(sound.seconds, c.minSeconds);
    EXPECT_LE(sound.seconds, c.maxSeconds);
    // Not silence.
    EXPECT_GT(*std::max_element(sound.peaks.begin(), sound.peaks.end()), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Mp3, AssetSounds,
                         ::testing::Values(SoundCase{"assets/sounds/piano.mp3", 15, 30},  // looped music
                                           SoundCase{"assets/sounds/boom.mp3", 0.2, 1},   // a star hit
                                           SoundCase{"assets/sounds/notify.mp3", 0.3, 1.5})); // a challenge comes in

TEST(AssetSounds, TheBackendIsChosenExplicitly)
{
    EXPECT_EQ(qEnvironmentVariable("QT_MEDIA_BACKEND"), QStringLiteral("ffmpeg"));
}

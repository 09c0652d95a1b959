// Every sound decodes to its end through Qt Multimedia, with the length it is made for.
#include "app/core/config/app_assets.h"
#include "app/core/config/asset_images.h"
#include "tests/assets/sound_decoding.h"

#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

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

// Media players take the asset as a "qrc:" URL and need no audio device to load it.
TEST(AssetSounds, AMediaPlayerLoadsASoundByItsResourceUrl)
{
    AppAssets::ensureLoaded();
    QMediaPlayer player;
    QEventLoop loop;
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia)
            loop.quit();
    });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    QTimer guard; // a safety net only: loading takes milliseconds
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    player.setSource(AppAssets::resourceUrl(QStringLiteral("assets/sounds/boom.mp3")));
    guard.start(30000);
    if (player.mediaStatus() != QMediaPlayer::LoadedMedia)
        loop.exec();
    EXPECT_EQ(player.mediaStatus(), QMediaPlayer::LoadedMedia) << qPrintable(player.errorString());
    EXPECT_NEAR(player.duration(), 600, 60);
}

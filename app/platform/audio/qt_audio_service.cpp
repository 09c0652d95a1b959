/*
 * Plays music and sound effects with Qt Multimedia. makeAudioService picks this service only when
 * an audio output exists. Music uses one lazily created, endlessly looping player. Effects reuse
 * an idle preloaded player, or else get a transient player that deletes itself when it ends or
 * fails. Transient players are capped at kMaxEffects at a time.
 */
#include "app/platform/audio/qt_audio_service.h"

#include "app/core/config/app_assets.h"
#include "app/platform/audio/media_decoder_log.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>

std::shared_ptr<AudioService> makeAudioService()
{
    AppAssets::chooseMediaBackend();
    if (QMediaDevices::audioOutputs().isEmpty())
        return std::make_shared<SilentAudioService>();
    return std::make_shared<QtAudioService>();
}

QtAudioService::QtAudioService(QObject *parent) : QObject(parent)
{
    // Only a service that decodes needs the decoder's log filtered; loading the decoder's libraries for it
    // costs a silent start (no sound output) time before its first frame.
    quietMediaDecoderNoise();
    AppAssets::ensureLoaded();
}

QtAudioService::~QtAudioService() = default;

void QtAudioService::initialiseMusic()
{
    // Idempotent: the player and output are created once and reused by each playMusicLoop.
    if (m_music)
        return;
    m_musicOutput = new QAudioOutput(this);
    m_music = new QMediaPlayer(this);
    m_music->setAudioOutput(m_musicOutput);
    m_music->setLoops(QMediaPlayer::Infinite);
}

void QtAudioService::playMusicLoop(const QString &file, double volume)
{
    initialiseMusic();
    // Stopping first ends the previous track before the source is swapped.
    m_music->stop();
    m_music->setSource(AppAssets::resourceUrl(m_prefix + file));
    m_musicOutput->setVolume(static_cast<float>(volume));
    m_music->play();
}

void QtAudioService::stopMusic()
{
    if (m_music)
        m_music->stop();
}

void QtAudioService::preload(const QString &file)
{
    if (m_preloaded.contains(file))
        return;
    Preloaded loaded{new QMediaPlayer(this), new QAudioOutput(this)};
    loaded.player->setAudioOutput(loaded.output);
    // Setting the source makes the backend open and probe the file now rather than at the first play.
    loaded.player->setSource(AppAssets::resourceUrl(m_prefix + file));
    m_preloaded.insert(file, loaded);
}

void QtAudioService::playEffect(const QString &file, double volume)
{
    // A preloaded player is reused only when it is stopped. If it is still playing, the effect
    // falls through to a transient player, which counts against the cap. Preloaded players are
    // never counted.
    if (const auto it = m_preloaded.constFind(file); it != m_preloaded.cend() && it->player->playbackState() == QMediaPlayer::StoppedState) {
        it->output->setVolume(static_cast<float>(volume));
        it->player->setPosition(0);
        it->player->play();
        return;
    }
    // A burst of hits is capped rather than piling up players.
    if (m_effectsPlaying >= kMaxEffects)
        return;
    auto *output = new QAudioOutput(this);
    output->setVolume(static_cast<float>(volume));
    auto *player = new QMediaPlayer(this);
    player->setAudioOutput(output);
    ++m_effectsPlaying;
    // deleteLater is used because finish runs inside the player's own signal.
    auto finish = [this, player, output]() {
        --m_effectsPlaying;
        player->deleteLater();
        output->deleteLater();
    };
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [player, finish](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) {
            // Disconnecting every connection first means finish runs once, even if both an end
            // status and an error arrive.
            QObject::disconnect(player, nullptr, nullptr, nullptr);
            finish();
        }
    });
    connect(player, &QMediaPlayer::errorOccurred, this, [player, finish]() {
        QObject::disconnect(player, nullptr, nullptr, nullptr);
        finish();
    });
    player->setSource(AppAssets::resourceUrl(m_prefix + file));
    player->play();
}

#pragma once

#include "app/platform/audio/audio_service.h"

#include <QHash>
#include <QObject>

class QAudioOutput;
class QMediaPlayer;

// Qt Multimedia players over the compiled-in sounds. MP3 needs a media player (the FFmpeg backend decodes
// it); each effect gets a short-lived player of its own so effects can overlap.
class QtAudioService final : public QObject, public AudioService {
    Q_OBJECT
public:
    explicit QtAudioService(QObject *parent = nullptr);
    ~QtAudioService() override;

    void setAssetPrefix(const QString &prefix) override { m_prefix = prefix; }
    void initialiseMusic() override;
    void playMusicLoop(const QString &file, double volume) override;
    void stopMusic() override;
    void playEffect(const QString &file, double volume) override;
    void preload(const QString &file) override;

private:
    static constexpr int kMaxEffects = 8;

    QString m_prefix = QStringLiteral("assets/sounds/");
    QMediaPlayer *m_music = nullptr;
    QAudioOutput *m_musicOutput = nullptr;
    int m_effectsPlaying = 0;
    // One loaded player per preloaded effect, reused whenever it is idle.
    struct Preloaded {
        QMediaPlayer *player = nullptr;
        QAudioOutput *output = nullptr;
    };
    QHash<QString, Preloaded> m_preloaded;
};

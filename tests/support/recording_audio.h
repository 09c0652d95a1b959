/*
 * Each override only appends a line to `calls`; nothing is loaded or played, so a test checks the
 * order of audio requests by comparing lists.
 */
#pragma once

#include "app/platform/audio/audio_service.h"

#include <QString>
#include <QStringList>

// Records what would have been played, one line per call: "prefix assets/sounds/", "music piano.mp3 0.5",
// "stop", "effect boom.mp3 0.5".
class RecordingAudio final : public AudioService {
public:
    void setAssetPrefix(const QString &prefix) override { calls << QStringLiteral("prefix ") + prefix; }
    void initialiseMusic() override { calls << QStringLiteral("init"); }
    void playMusicLoop(const QString &file, double volume) override
    {
        // QString::arg(double) with default formatting writes 0.5 as "0.5", giving "music
        // piano.mp3 0.5".
        calls << QStringLiteral("music %1 %2").arg(file).arg(volume);
    }
    void stopMusic() override { calls << QStringLiteral("stop"); }
    void playEffect(const QString &file, double volume) override
    {
        calls << QStringLiteral("effect %1 %2").arg(file).arg(volume);
    }

    void preload(const QString &file) override { calls << QStringLiteral("preload ") + file; }

    // Keeps each line containing "effect ", in call order.
    QStringList effects() const { return calls.filter(QStringLiteral("effect ")); }

    QStringList calls;
};

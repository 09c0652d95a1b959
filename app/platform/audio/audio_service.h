#pragma once

#include <QString>

#include <memory>

// Background music (one looping player) and one-shot sound effects, both by file name under an asset
// folder. Never fails: a sound that cannot be played is skipped.
class AudioService {
public:
    virtual ~AudioService() = default;

    // The folder the file names are relative to, e.g. "assets/sounds/".
    virtual void setAssetPrefix(const QString &prefix) = 0;
    // Makes the music player ready (no sound yet).
    virtual void initialiseMusic() = 0;
    virtual void playMusicLoop(const QString &file, double volume) = 0;
    virtual void stopMusic() = 0;
    virtual void playEffect(const QString &file, double volume) = 0;
    // Loads a sound effect ahead of its first play, so that play starts without a decoding delay.
    virtual void preload(const QString &file) = 0;
};

// Plays nothing: for machines without an audio output.
class SilentAudioService final : public AudioService {
public:
    void setAssetPrefix(const QString &) override {}
    void initialiseMusic() override {}
    void playMusicLoop(const QString &, double) override {}
    void stopMusic() override {}
    void playEffect(const QString &, double) override {}
    void preload(const QString &) override {}
};

// Qt Multimedia when the machine has an audio output, else silence.
std::shared_ptr<AudioService> makeAudioService();

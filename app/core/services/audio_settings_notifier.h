#pragma once

#include "app/core/services/audio_settings.h"
#include "app/core/utils/notifier.h"
#include "app/platform/preferences_store.h"

#include <QString>

#include <memory>

// Publishes the audio switches to the running application and stores them in the preferences store. The
// stored flags are read when it is made, so a switch moved right after can never be overwritten by a later
// load. Players of music and sounds read the flags and act on them; games read the preference keys when a
// run starts.
class AudioSettingsNotifier : public Notifier<AudioSettings> {
public:
    static inline const QString kBgmEnabledKey = QStringLiteral("bgm_enabled");
    static inline const QString kSfxEnabledKey = QStringLiteral("sfx_enabled");

    // `preferences` may be null: the switches then only live for this run.
    explicit AudioSettingsNotifier(std::shared_ptr<PreferencesStore> preferences);

    // Each publishes the new value at once, then stores it; a failed write is logged and the published value stays.
    void toggleBgm(bool enabled);
    void toggleSfx(bool enabled);

private:
    void store(const QString &key, bool enabled);

    std::shared_ptr<PreferencesStore> preferences_;
};

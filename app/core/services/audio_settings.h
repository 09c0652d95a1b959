#pragma once

#include <QDebug>

#include <optional>

// The two audio switches of the application. They belong to the computer's user, not to a learner: a session
// end keeps them.
struct AudioSettings {
    bool bgmEnabled = true;
    bool sfxEnabled = true;

    struct Changes {
        std::optional<bool> bgmEnabled{};
        std::optional<bool> sfxEnabled{};
    };
    AudioSettings copyWith(const Changes &changes) const
    {
        return AudioSettings{changes.bgmEnabled.value_or(bgmEnabled), changes.sfxEnabled.value_or(sfxEnabled)};
    }

    bool operator==(const AudioSettings &) const = default;
};

inline QDebug operator<<(QDebug debug, const AudioSettings &settings)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "AudioSettings(bgmEnabled: " << settings.bgmEnabled << ", sfxEnabled: " << settings.sfxEnabled << ')';
    return debug;
}

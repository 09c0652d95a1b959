/*
 * Holds the two audio switches, seeds them from the preferences store at construction and writes
 * each toggle back. Toggles publish before they persist, so listeners see the change even when the
 * write does not succeed.
 */
#include "app/core/services/audio_settings_notifier.h"

#include "app/core/utils/app_logger.h"

namespace {

AudioSettings readStored(const PreferencesStore *preferences)
{
    // Without a store both switches start on.
    if (!preferences)
        return AudioSettings{};
    // A missing (or unreadable) flag counts as on.
    return AudioSettings{preferences->getBool(AudioSettingsNotifier::kBgmEnabledKey).value_or(true),
                         preferences->getBool(AudioSettingsNotifier::kSfxEnabledKey).value_or(true)};
}

} // namespace

AudioSettingsNotifier::AudioSettingsNotifier(std::shared_ptr<PreferencesStore> preferences)
    : Notifier<AudioSettings>(readStored(preferences.get())), preferences_(std::move(preferences))
{
}

void AudioSettingsNotifier::toggleBgm(bool enabled)
{
    setState(state().copyWith({.bgmEnabled = enabled}));
    store(kBgmEnabledKey, enabled);
}

void AudioSettingsNotifier::toggleSfx(bool enabled)
{
    setState(state().copyWith({.sfxEnabled = enabled}));
    store(kSfxEnabledKey, enabled);
}

void AudioSettingsNotifier::store(const QString &key, bool enabled)
{
    // With no store the switch lives only in memory.
    if (!preferences_)
        return;
    // A false return from setBool is logged as a warning and not retried.
    if (!preferences_->setBool(key, enabled))
        AppLogger::w(QStringLiteral("AudioSettingsNotifier: could not store %1; the switch holds for this run only").arg(key));
}

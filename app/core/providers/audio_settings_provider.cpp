#include "app/core/providers/audio_settings_provider.h"

#include "app/core/providers/shared_preferences_provider.h"

const Provider<std::shared_ptr<AudioSettingsNotifier>> audioSettingsNotifierProvider(
    QStringLiteral("audioSettingsNotifierProvider"),
    // Read, not watched: the notifier is made once and never rebuilt.
    [](Ref &ref) { return std::make_shared<AudioSettingsNotifier>(ref.read(sharedPreferencesProvider)); });

#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/services/audio_settings_notifier.h"

#include <memory>

// The audio switches, alive for the whole run: nothing invalidates it when a session ends, since the flags
// belong to the computer's user.
extern const Provider<std::shared_ptr<AudioSettingsNotifier>> audioSettingsNotifierProvider;

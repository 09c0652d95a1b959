#pragma once

#include "app/core/providers/provider_container.h"
#include "app/platform/audio/audio_service.h"

#include <memory>

// The application's music and sound effects. The bootstrap overrides it with the service it prepared;
// without that, the provider makes one (silent on a machine without audio output). Tests override it
// with a recording fake.
extern const Provider<std::shared_ptr<AudioService>> audioServiceProvider;

#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/services/play_recorder.h"

#include <memory>

// How every game records a finished play: over the streak service, and the cloud sync manager looked up
// when a sync is asked for.
extern const Provider<std::shared_ptr<PlayRecorder>> playRecorderProvider;

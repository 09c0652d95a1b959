#pragma once

#include "app/core/providers/provider_container.h"
#include "app/platform/preferences_store.h"

#include <memory>

// The preferences store instance. It has no value of its own: the bootstrap (or a test) overrides it, and
// reading it without the override fails at once.
extern const Provider<std::shared_ptr<PreferencesStore>> sharedPreferencesProvider;

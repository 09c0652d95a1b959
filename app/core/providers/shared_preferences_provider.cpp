/*
 * Defines the preferences store provider; its default builder only throws, so a container without
 * an override fails on the first read.
 */
#include "app/core/providers/shared_preferences_provider.h"

#include <stdexcept>

const Provider<std::shared_ptr<PreferencesStore>> sharedPreferencesProvider(
    "sharedPreferencesProvider", [](Ref &) -> std::shared_ptr<PreferencesStore> {
        throw std::logic_error(
            "unimplemented: sharedPreferencesProvider must be overridden in the provider container");
    });

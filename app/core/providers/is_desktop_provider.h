#pragma once

#include "app/core/providers/provider_container.h"

// True: the application runs on a desktop.
extern const Provider<bool> isDesktopProvider;

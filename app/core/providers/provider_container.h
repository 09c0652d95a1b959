#pragma once

// The providers and their container, in one include: the provider kinds and Ref, the container, the
// asynchronous providers and the families. An auto-dispose provider's value also goes when nothing listens
// to it or watches it any more; families hold one provider per argument value.

#include "app/core/providers/async_providers.h"
#include "app/core/providers/provider_container_core.h"
#include "app/core/providers/provider_families.h"
#include "app/core/providers/provider_kinds.h"

#pragma once

#include "app/core/api/api_client.h"
#include "app/core/providers/provider_container.h"

#include <memory>

// The authenticated client: all six interceptors, the token manager of the container. Lives as long as the
// container.
extern const Provider<std::shared_ptr<APIClient>> apiClientProvider;
// The public client: no token manager, so no token and no session handling; disposed with its provider.
extern const Provider<std::shared_ptr<APIClient>> publicApiClientProvider;

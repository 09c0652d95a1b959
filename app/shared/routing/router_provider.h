#pragma once

#include "app/core/providers/provider_container.h"
#include "app/shared/routing/app_router.h"

#include <memory>

// Defined in app/shell/routing/router_provider.cpp: only the shell knows the program's routes.
// The application's router, built on first read (by the root view) and kept for the run: the route table,
// the global redirect and its refresh signals (session, update gate).
extern const Provider<std::shared_ptr<AppRouter>> routerProvider;

// A router over `routes` with the global redirect and its refresh signals wired to `container` (tests
// use it with their own tables).
std::shared_ptr<AppRouter> makeAppRouter(ProviderContainer &container, std::vector<RouteDefinition> routes);

#pragma once

#include "app/shared/routing/route_definition.h"

#include <vector>

// The application's route table, in matching order. Screens that are not built yet show a placeholder with
// their path and arguments.
std::vector<RouteDefinition> appRoutes();

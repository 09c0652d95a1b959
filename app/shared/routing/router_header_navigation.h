#pragma once

#include "app/shared/widgets/game/game_sliver_header_delegate.h"

#include <memory>

class AppRouter;

// Back from a game page's header through the router: pop when there is a page below, else go home.
GameSliverHeaderDelegate::Navigation routerHeaderNavigation(const std::shared_ptr<AppRouter> &router);

/*
 * Builds a game header's navigation callbacks bound to the router through a weak_ptr, so the
 * header never keeps the router alive; once the router is gone canPop reports false and the others
 * do nothing.
 */
#include "app/shared/routing/router_header_navigation.h"

#include "app/shared/routing/app_router.h"

GameSliverHeaderDelegate::Navigation routerHeaderNavigation(const std::shared_ptr<AppRouter> &router)
{
    const std::weak_ptr<AppRouter> weak = router;
    GameSliverHeaderDelegate::Navigation navigation;
    navigation.canPop = [weak] {
        const std::shared_ptr<AppRouter> r = weak.lock();
        return r && r->navigator() && r->navigator()->canPop();
    };
    navigation.pop = [weak] {
        // Goes through back, not pop, so the top page may refuse, as a game asking whether to
        // forfeit does.
        if (const std::shared_ptr<AppRouter> r = weak.lock())
            r->back();
    };
    navigation.go = [weak](const QString &location) {
        if (const std::shared_ptr<AppRouter> r = weak.lock())
            r->go(location);
    };
    return navigation;
}

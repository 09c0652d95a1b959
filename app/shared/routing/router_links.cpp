#include "app/shared/routing/router_links.h"

#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"

#include <memory>

namespace {

using Move = void (*)(AppRouter &, const QString &);

// The router is held weakly: an action kept by a page must not keep the router alive.
std::function<void()> routerAction(ProviderContainer &c, const char *location, Move move)
{
    std::weak_ptr<AppRouter> router = c.read(routerProvider);
    const QString target = QString::fromLatin1(location);
    return [router, target, move]() {
        if (auto r = router.lock())
            move(*r, target);
    };
}

} // namespace

std::function<void()> goTo(ProviderContainer &c, const char *location)
{
    return routerAction(c, location, [](AppRouter &r, const QString &target) { r.go(target); });
}

std::function<void()> pushTo(ProviderContainer &c, const char *location)
{
    return routerAction(c, location, [](AppRouter &r, const QString &target) { r.push(target); });
}

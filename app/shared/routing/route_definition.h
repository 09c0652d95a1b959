#pragma once

#include "app/shared/routing/route_match.h"
#include "app/core/utils/subscription.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class ProviderContainer;

// One row of the route table: the path (compared exactly), its optional name, how its page enters, the
// screen it builds, an optional route-level redirect (after the global one) and the values whose change
// rebuilds its screen.
struct RouteDefinition {
    using ScreenFactory = std::function<QWidget *(ProviderContainer &, const RouteMatch &)>;
    using Redirect = std::function<std::optional<QString>(const RouteMatch &)>;
    using RebuildTriggers = std::function<std::vector<Subscription>(ProviderContainer &, std::function<void()> rebuild)>;

    QString path;
    std::optional<QString> name;
    PageKind pageKind = PageKind::plain;
    std::chrono::milliseconds transitionDuration{0};
    ScreenFactory build;
    Redirect redirect;
    RebuildTriggers rebuildWhen;
};

#pragma once

#include "app/shared/widgets/layout/pass_through_host.h"

// Sits directly around the routed pages to show incoming challenges over the root navigator. Until the
// online challenges exist it only shows its child.
class GlobalChallengeListener : public PassThroughHost {
    Q_OBJECT
public:
    using PassThroughHost::PassThroughHost;
};

#pragma once

#include "app/platform/app_lifecycle.h"

// A lifecycle a test moves by hand.
class FakeAppLifecycle final : public AppLifecycle {
public:
    void set(AppLifecycleState state) { setState(state); }
};

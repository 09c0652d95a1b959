#pragma once

#include "app/core/services/updater_registry.h"

#include <stdexcept>

// A registry whose write can be made to fail; counts the writes.
struct FakeUpdaterRegistry final : UpdaterRegistry {
    bool fail = false;
    int writes = 0;
    void disableOwnChecks() override
    {
        ++writes;
        if (fail)
            throw std::runtime_error("registry locked");
    }
};

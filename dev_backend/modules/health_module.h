#pragma once

#include "dev_backend/backend_module.h"

// The reachability probe "/health" and the update feed "<downloads>/windows/appcast.xml", which offers a newer
// release only when the backend was started with --offer-version (or else with --require-version, whose release it
// offers).
class HealthModule final : public BackendModule {
public:
    void install(BackendContext &context) override;
};

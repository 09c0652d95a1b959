#pragma once

#include "dev_backend/backend_module.h"

// Issue reports from the help screen, the maker's small legal and chat pages, and a three-day streak on the
// completed personal demo account so its profile shows one.
class SupportModule final : public BackendModule {
public:
    QStringList schema() const override;
    void seed(BackendContext &context) override;
    void describeSeeds(BackendContext &context) override;
    void install(BackendContext &context) override;
};

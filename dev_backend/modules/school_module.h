#pragma once

#include "dev_backend/backend_module.h"

// Schools and pupil sign-in: the public school search, sign-in with school, username and PIN (with the
// lock-out after five misses and the teacher lock), and the revocation of a pupil's token.
class SchoolModule final : public BackendModule {
public:
    static constexpr int kMissesBeforeLock = 5;

    QStringList schema() const override;
    void seed(BackendContext &context) override;
    void describeSeeds(BackendContext &context) override;
    void install(BackendContext &context) override;
};

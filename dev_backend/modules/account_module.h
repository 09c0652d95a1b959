#pragma once

#include "dev_backend/backend_module.h"

class FakeIdentityService;

// The personal learner's backend calls: the login after every identity sign-in (profile and progress back),
// the push-token update, account deletion, and the profile update that pupils use as well.
class AccountModule final : public BackendModule {
public:
    explicit AccountModule(FakeIdentityService &identity) : identity_(identity) {}
    void install(BackendContext &context) override;

private:
    FakeIdentityService &identity_;
};

#pragma once

#include "dev_backend/backend_module.h"

#include <QHash>
#include <QString>

#include <memory>

class FakeHttpServer;
class FakeIdentityService;
struct BackendAddresses;

// The identity service of personal accounts (sign-in, sign-up, Google sign-in, password-reset mail, profile,
// lookup, deletion, token refresh) on the shared identity stand-in, with its accounts and tokens kept in the
// backend's file, and the Google consent page and token exchange of the desktop sign-in.
class IdentityModule final : public BackendModule {
public:
    IdentityModule(FakeHttpServer &http, const BackendAddresses &addresses);
    ~IdentityModule() override;

    FakeIdentityService &service() { return *service_; }

    QStringList schema() const override;
    void seed(BackendContext &context) override;
    void describeSeeds(BackendContext &context) override;
    void install(BackendContext &context) override;

private:
    void useBackendStorage(BackendContext &context);
    void restoreAccounts(BackendContext &context);
    void installGoogle(BackendContext &context);

    struct PendingCode {
        QString challenge;
        QString redirect;
    };
    std::unique_ptr<FakeIdentityService> service_;
    QHash<QString, PendingCode> codes_;
};

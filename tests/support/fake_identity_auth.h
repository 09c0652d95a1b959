#pragma once

#include "app/core/services/identity_auth.h"

#include <QStringList>

#include <stdexcept>

// A personal identity driven by the test: who is signed in, which tokens it hands out (a fresh one on each
// forced refresh), an optional failure, and every call it received.
class FakeIdentityAuth final : public IIdentityAuth {
public:
    std::optional<IdentityUser> user;
    QString token = QStringLiteral("firebase-token-1");
    QString refreshedToken = QStringLiteral("firebase-token-2");
    // When set, idToken throws this text.
    std::optional<QString> failure;
    // When set, a forced refresh yields no token (the user vanished meanwhile).
    bool refreshYieldsNone = false;

    QStringList calls;
    int signOuts = 0;

    void signIn(QString uid = QStringLiteral("user-1"))
    {
        IdentityUser signedIn;
        signedIn.uid = std::move(uid);
        user = signedIn;
    }

    std::optional<IdentityUser> currentUser() const override { return user; }
    QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) override
    {
        calls << (forceRefresh ? QStringLiteral("idToken(force)") : QStringLiteral("idToken"));
        if (failure)
            throw std::runtime_error(failure->toStdString());
        if (!user || (forceRefresh && refreshYieldsNone))
            co_return std::nullopt;
        // An explicit copy: QCoro 0.8 moves from an lvalue co_returned into a different result type.
        co_return std::optional<QString>(forceRefresh ? refreshedToken : token);
    }
    QCoro::Task<void> signOut() override
    {
        calls << QStringLiteral("signOut");
        ++signOuts;
        user.reset();
        co_return;
    }
};

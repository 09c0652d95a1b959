#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// The signed-in personal account as the identity service knows it.
struct IdentityUser {
    QString uid{};
    std::optional<QString> email{};
    std::optional<QString> displayName{};
    // The account's photo field (this system keeps the avatar key in it).
    std::optional<QString> photoUrl{};
    std::optional<QDateTime> creationTime{};
    // Sign-in providers linked to the account ("password", "google.com", "apple.com").
    QStringList providerIds{};
    bool operator==(const IdentityUser &) const = default;
};

// The personal identity (the cloud sign-in): the current user, their ID token, and sign-out.
class IIdentityAuth {
public:
    virtual ~IIdentityAuth() = default;
    virtual std::optional<IdentityUser> currentUser() const = 0;
    // The current user's ID token, refreshed first when `forceRefresh`; none without a signed-in user.
    // Failures of the identity service are thrown.
    virtual QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) = 0;
    virtual QCoro::Task<void> signOut() = 0;
};

// The identity used until a real identity client is installed: nobody is ever signed in.
class SignedOutIdentityAuth final : public IIdentityAuth {
public:
    std::optional<IdentityUser> currentUser() const override { return std::nullopt; }
    QCoro::Task<std::optional<QString>> idToken(bool) override { co_return std::nullopt; }
    QCoro::Task<void> signOut() override { co_return; }
};

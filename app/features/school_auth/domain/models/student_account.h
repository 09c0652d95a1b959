#pragma once

#include <QDebug>
#include <QString>

#include <optional>

// The signed-in pupil.
struct StudentAccount {
    QString id; // also the key of the pupil's row in the local users table
    QString displayName;
    std::optional<QString> username; // absent when the account comes from the local row
    std::optional<QString> registrationStatus;
    std::optional<QString> institutionId;

    // True unless the pupil finished onboarding ("completed").
    bool needsOnboarding() const { return registrationStatus != QStringLiteral("completed"); }

    bool operator==(const StudentAccount &) const = default;
    QString toString() const;
};

size_t qHash(const StudentAccount &account, size_t seed = 0);
QDebug operator<<(QDebug debug, const StudentAccount &account);

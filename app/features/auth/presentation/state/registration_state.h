#pragma once

#include <QString>

// What the learner entered during registration.
struct RegistrationState {
    QString name;
    QString ageRange; // the level label
    QString avatarKey;

    bool operator==(const RegistrationState &) const = default;
};

#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The body of the backend login. Absent fields are left out of the JSON.
struct LoginPayload {
    std::optional<QString> displayName{};
    std::optional<QString> avatarKey{};
    std::optional<QString> email{};
    std::optional<QString> ageRange{};
    std::optional<QString> ageCategory{};
    std::optional<QString> registrationStatus{};

    bool operator==(const LoginPayload &) const = default;
};

// Keys in declaration order; an all-absent payload is an empty object.
QJsonObject toJson(const LoginPayload &payload);

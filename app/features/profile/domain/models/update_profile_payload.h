#pragma once

#include <QDebug>
#include <QJsonObject>
#include <QString>

#include <optional>

// A change of the learner's profile, sent to PUT "/users/me". Absent fields are left out of the JSON.
struct UpdateProfilePayload {
    std::optional<QString> displayName{};
    std::optional<QString> avatarKey{};
    std::optional<QString> ageCategory{};
    std::optional<QString> ageRange{};
    std::optional<QString> registrationStatus{};

    bool operator==(const UpdateProfilePayload &) const = default;
};

QJsonObject toJson(const UpdateProfilePayload &payload);
QString toString(const UpdateProfilePayload &payload);
QDebug operator<<(QDebug debug, const UpdateProfilePayload &payload);

#pragma once

#include "app/features/school_auth/data/models/school_dto.h"
#include "app/features/school_auth/domain/models/student_account.h"

#include <QJsonObject>

#include <optional>

// The pupil in JSON: "id" (string, required), "displayName" (string; absent or null reads as empty),
// "username", "registrationStatus", "institutionId" (string or null), "institution" (school object or null).
struct StudentUserDto {
    QString id;
    QString displayName;
    std::optional<QString> username;
    std::optional<QString> registrationStatus;
    std::optional<QString> institutionId;
    std::optional<SchoolDto> institution;

    // Throws FormatException on a missing id or a wrongly typed key.
    static StudentUserDto fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // The institution id is the nested institution's when there is one, else the top-level one.
    StudentAccount toEntity() const;
    std::optional<InstitutionInfo> toSchool() const;

    bool operator==(const StudentUserDto &) const = default;
};

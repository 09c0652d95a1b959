#include "app/features/school_auth/data/models/student_user_dto.h"

#include "app/core/exceptions/app_exception.h"
#include "app/features/school_auth/data/models/json_fields.h"

StudentUserDto StudentUserDto::fromJson(const QJsonObject &json)
{
    StudentUserDto dto;
    dto.id = json_fields::requiredString(json, QStringLiteral("id"));
    dto.displayName = json_fields::optionalString(json, QStringLiteral("displayName")).value_or(QString());
    dto.username = json_fields::optionalString(json, QStringLiteral("username"));
    dto.registrationStatus = json_fields::optionalString(json, QStringLiteral("registrationStatus"));
    dto.institutionId = json_fields::optionalString(json, QStringLiteral("institutionId"));
    const QJsonValue institution = json.value(QStringLiteral("institution"));
    if (institution.isObject())
        dto.institution = SchoolDto::fromJson(institution.toObject());
    else if (!institution.isUndefined() && !institution.isNull())
        throw FormatException(QStringLiteral("\"institution\" must be an object or null"));
    return dto;
}

QJsonObject StudentUserDto::toJson() const
{
    auto orNull = [](const std::optional<QString> &value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); };
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("displayName"), displayName},
                       {QStringLiteral("username"), orNull(username)},
                       {QStringLiteral("registrationStatus"), orNull(registrationStatus)},
                       {QStringLiteral("institutionId"), orNull(institutionId)},
                       {QStringLiteral("institution"), institution ? QJsonValue(institution->toJson()) : QJsonValue(QJsonValue::Null)}};
}

StudentAccount StudentUserDto::toEntity() const
{
    return StudentAccount{id, displayName, username, registrationStatus,
                          institution ? std::optional<QString>(institution->id) : institutionId};
}

std::optional<InstitutionInfo> StudentUserDto::toSchool() const
{
    if (!institution)
        return std::nullopt;
    return institution->toEntity();
}

/*
 * Reads and writes the pupil record and splits it into a StudentAccount and an optional school.
 * fromJson uses the json_fields helpers. toJson writes every key, with null for absent values.
 */
#include "app/features/school_auth/data/models/student_user_dto.h"

#include "app/core/utils/json_fields.h"

StudentUserDto StudentUserDto::fromJson(const QJsonObject &json)
{
    using namespace json_fields;
    StudentUserDto dto;
    // The id goes through required, so a missing id throws instead of becoming empty text.
    dto.id = required(optionalText(json, QStringLiteral("id")), QStringLiteral("id"));
    dto.displayName = text(json, QStringLiteral("displayName"), QString());
    dto.username = optionalText(json, QStringLiteral("username"));
    dto.registrationStatus = optionalText(json, QStringLiteral("registrationStatus"));
    dto.institutionId = optionalText(json, QStringLiteral("institutionId"));
    // Parsed only when "institution" is present as an object; the nested fromJson can throw for a
    // badly typed school key.
    if (const std::optional<QJsonObject> institution = optionalObject(json, QStringLiteral("institution")))
        dto.institution = SchoolDto::fromJson(*institution);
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
    // The nested school's id wins. For example, institutionId "a" with an institution whose id is
    // "b" gives "b". Without a nested school, the top-level id, possibly none, is used.
    return StudentAccount{id, displayName, username, registrationStatus,
                          institution ? std::optional<QString>(institution->id) : institutionId};
}

std::optional<InstitutionInfo> StudentUserDto::toSchool() const
{
    // Only a nested institution yields a school; a bare institutionId gives none.
    if (!institution)
        return std::nullopt;
    return institution->toEntity();
}

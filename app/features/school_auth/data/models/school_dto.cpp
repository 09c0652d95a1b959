/*
 * Converts between school JSON, SchoolDto and InstitutionInfo. Single objects are parsed through
 * institutionFromJson, and lists skip unusable elements. toJson writes absent optional values as
 * explicit nulls.
 */
#include "app/features/school_auth/data/models/school_dto.h"

#include "app/core/utils/json_fields.h"

SchoolDto SchoolDto::fromJson(const QJsonObject &json)
{
    // Parses into InstitutionInfo and copies back, so a field the DTO lacks is dropped.
    return fromEntity(institutionFromJson(json));
}

QList<SchoolDto> SchoolDto::listFromJson(const QJsonValue &json)
{
    QList<SchoolDto> schools;
    if (!json.isArray())
        return schools;
    for (const QJsonValue &element : json.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        // Elements without usable "id" or "name" are skipped, so they never reach fromJson. A kept
        // element can still throw there.
        if (!json_fields::lenientText(object, QStringLiteral("id")) || !json_fields::lenientText(object, QStringLiteral("name")))
            continue;
        schools.append(fromJson(object));
    }
    return schools;
}

SchoolDto SchoolDto::fromEntity(const InstitutionInfo &info)
{
    return SchoolDto{info.id, info.name, info.code, info.logoUrl, info.region};
}

QJsonObject SchoolDto::toJson() const
{
    auto orNull = [](const std::optional<QString> &value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); };
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("code"), code},
                       {QStringLiteral("logoUrl"), orNull(logoUrl)},
                       {QStringLiteral("region"), orNull(region)}};
}

InstitutionInfo SchoolDto::toEntity() const
{
    // InstitutionInfo's fourth field has no DTO counterpart and is always left empty.
    return InstitutionInfo{id, name, code, logoUrl, std::nullopt, region};
}

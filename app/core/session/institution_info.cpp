/*
 * Builds a school record from JSON and gives it a printed form, a hash and debug output through
 * the shared school_model_text helpers, so an absent optional prints as "null" and hashes like an
 * empty text.
 */
#include "app/core/session/institution_info.h"

#include "app/core/session/school_model_text.h"
#include "app/core/utils/json_fields.h"

using school_model_text::shown;

QString InstitutionInfo::toString() const
{
    return QStringLiteral("InstitutionInfo(id: %1, name: %2, code: %3, logoUrl: %4, role: %5, region: %6)")
        .arg(id, name, code, shown(logoUrl), shown(role), shown(region));
}

InstitutionInfo institutionFromJson(const QJsonObject &json)
{
    using namespace json_fields;
    InstitutionInfo info;
    // Id and name must be present; code falls back to an empty text, and role is left unset.
    info.id = required(optionalText(json, QStringLiteral("id")), QStringLiteral("id"));
    info.name = required(optionalText(json, QStringLiteral("name")), QStringLiteral("name"));
    info.code = text(json, QStringLiteral("code"), QString());
    info.logoUrl = optionalText(json, QStringLiteral("logoUrl"));
    info.region = optionalText(json, QStringLiteral("region"));
    return info;
}

size_t qHash(const InstitutionInfo &info, size_t seed)
{
    // An absent optional hashes like an empty text, so an unset logo and an empty logo hash alike
    // while == still tells them apart.
    return school_model_text::hashed(seed, {info.id, info.name, info.code, info.logoUrl.value_or(QString()),
                                            info.role.value_or(QString()), info.region.value_or(QString())});
}

QDebug operator<<(QDebug debug, const InstitutionInfo &info)
{
    return school_model_text::streamed(debug, info.toString());
}

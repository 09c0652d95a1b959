/*
 * Serializes a login payload into the backend's JSON body; each optional field goes through
 * insertIfPresent under a fixed camelCase key, so the request carries only the fields the caller
 * set.
 */
#include "app/features/auth/domain/models/login_payload.h"

#include "app/core/utils/json_fields.h"

QJsonObject toJson(const LoginPayload &payload)
{
    QJsonObject json;
    json_fields::insertIfPresent(json, QStringLiteral("displayName"), payload.displayName);
    json_fields::insertIfPresent(json, QStringLiteral("avatarKey"), payload.avatarKey);
    json_fields::insertIfPresent(json, QStringLiteral("email"), payload.email);
    json_fields::insertIfPresent(json, QStringLiteral("ageRange"), payload.ageRange);
    json_fields::insertIfPresent(json, QStringLiteral("ageCategory"), payload.ageCategory);
    json_fields::insertIfPresent(json, QStringLiteral("registrationStatus"), payload.registrationStatus);
    return json;
}

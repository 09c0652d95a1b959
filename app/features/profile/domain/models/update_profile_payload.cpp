/*
 * Turns a profile change into the request body and into text for logs. toJson writes a key only
 * for a present field, so a payload with every field absent gives an empty object. toString writes
 * each absent field as the word null.
 */
#include "app/features/profile/domain/models/update_profile_payload.h"

#include "app/core/utils/json_fields.h"

QJsonObject toJson(const UpdateProfilePayload &payload)
{
    QJsonObject json;
    json_fields::insertIfPresent(json, QStringLiteral("displayName"), payload.displayName);
    json_fields::insertIfPresent(json, QStringLiteral("avatarKey"), payload.avatarKey);
    json_fields::insertIfPresent(json, QStringLiteral("ageCategory"), payload.ageCategory);
    json_fields::insertIfPresent(json, QStringLiteral("ageRange"), payload.ageRange);
    json_fields::insertIfPresent(json, QStringLiteral("registrationStatus"), payload.registrationStatus);
    return json;
}

QString toString(const UpdateProfilePayload &payload)
{
    // An absent field prints as null; a present value prints as it is.
    const auto text = [](const std::optional<QString> &value) { return value.value_or(QStringLiteral("null")); };
    return QStringLiteral("UpdateProfilePayload(displayName: %1, avatarKey: %2, ageCategory: %3, ageRange: %4, "
                          "registrationStatus: %5)")
        .arg(text(payload.displayName), text(payload.avatarKey), text(payload.ageCategory), text(payload.ageRange),
             text(payload.registrationStatus));
}

QDebug operator<<(QDebug debug, const UpdateProfilePayload &payload)
{
    // The saver restores the stream's quoting and spacing when this call returns, so noquote and
    // nospace affect only this payload.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << toString(payload);
    return debug;
}

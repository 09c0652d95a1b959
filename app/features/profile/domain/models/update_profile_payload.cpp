#include "app/features/profile/domain/models/update_profile_payload.h"

QJsonObject toJson(const UpdateProfilePayload &payload)
{
    QJsonObject json;
    const auto put = [&json](const char *key, const std::optional<QString> &value) {
        if (value)
            json.insert(QLatin1String(key), *value);
    };
    put("displayName", payload.displayName);
    put("avatarKey", payload.avatarKey);
    put("ageCategory", payload.ageCategory);
    put("ageRange", payload.ageRange);
    put("registrationStatus", payload.registrationStatus);
    return json;
}

QString toString(const UpdateProfilePayload &payload)
{
    const auto text = [](const std::optional<QString> &value) { return value.value_or(QStringLiteral("null")); };
    return QStringLiteral("UpdateProfilePayload(displayName: %1, avatarKey: %2, ageCategory: %3, ageRange: %4, "
                          "registrationStatus: %5)")
        .arg(text(payload.displayName), text(payload.avatarKey), text(payload.ageCategory), text(payload.ageRange),
             text(payload.registrationStatus));
}

QDebug operator<<(QDebug debug, const UpdateProfilePayload &payload)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << toString(payload);
    return debug;
}

#include "app/features/auth/domain/models/login_payload.h"

QJsonObject toJson(const LoginPayload &payload)
{
    QJsonObject json;
    const auto put = [&json](const char *key, const std::optional<QString> &value) {
        if (value)
            json.insert(QLatin1String(key), *value);
    };
    put("displayName", payload.displayName);
    put("avatarKey", payload.avatarKey);
    put("email", payload.email);
    put("ageRange", payload.ageRange);
    put("ageCategory", payload.ageCategory);
    put("registrationStatus", payload.registrationStatus);
    return json;
}

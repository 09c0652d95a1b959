/*
 * Applies environment overrides to AppSettings. fromEnv copies the base and replaces each field
 * whose key is present. Ports and comma lists are parsed strictly, and a bad value throws
 * ConfigException naming the key. load() applies the development override file to the defaults.
 */
#include "app/core/config/app_settings.h"

#include "app/core/config/config_exception.h"
#include "app/core/config/env_file_reader.h"

namespace {

quint16 parsePort(const QString &key, const QString &text)
{
    bool ok = false;
    // The trimmed text must be a whole unsigned number from 1 to 65535; "0", "70000" and "80a" all
    // throw.
    const uint port = text.trimmed().toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        throw ConfigException(QStringLiteral("%1 is not a port: \"%2\"").arg(key, text));
    return static_cast<quint16>(port);
}

QStringList parseList(const QString &key, const QString &text)
{
    QStringList items;
    // Items are trimmed and blanks are dropped, so "a, ,b," gives ["a","b"]; a list left empty
    // throws.
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    if (items.isEmpty())
        throw ConfigException(QStringLiteral("%1 holds no address").arg(key));
    return items;
}

void readText(const EnvMap &env, const char *key, QString &field)
{
    const QString name = QString::fromLatin1(key);
    // Only present keys override a field; a key present with an empty value does set the field to
    // empty.
    if (env.contains(name))
        field = env.value(name);
}

} // namespace

AppSettings AppSettings::fromEnv(const EnvMap &env, const AppSettings &base)
{
    AppSettings s = base;
    if (const QString key = QStringLiteral("REACHABILITY_PUBLIC_ENDPOINTS"); env.contains(key))
        s.reachabilityEndpoints = parseList(key, env.value(key));
    if (const QString key = QStringLiteral("REACHABILITY_DEFAULT_ENDPOINTS"); env.contains(key))
        s.defaultReachabilityEndpoints = parseList(key, env.value(key));
    if (const QString key = QStringLiteral("NTP_SERVER"); env.contains(key)) {
        const QString value = env.value(key).trimmed();
        // The last colon splits host from port: "time.local:1234" gives host "time.local" and port
        // 1234. With no colon the port stays 123. ":123" throws for the empty host, and "host:"
        // throws for the empty port.
        const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
        s.timeServerHost = colon < 0 ? value : value.left(colon);
        s.timeServerPort = colon < 0 ? quint16(123) : parsePort(key, value.mid(colon + 1));
        if (s.timeServerHost.isEmpty())
            throw ConfigException(QStringLiteral("NTP_SERVER names no host"));
    }
    readText(env, "IDENTITY_BASE_URL", s.identityBaseUrl);
    readText(env, "IDENTITY_TOKEN_BASE_URL", s.identityTokenBaseUrl);
    readText(env, "CLOUD_API_KEY", s.cloud.apiKey);
    readText(env, "CLOUD_APP_ID", s.cloud.appId);
    readText(env, "CLOUD_MESSAGING_SENDER_ID", s.cloud.messagingSenderId);
    readText(env, "CLOUD_PROJECT_ID", s.cloud.projectId);
    readText(env, "CLOUD_AUTH_DOMAIN", s.cloud.authDomain);
    readText(env, "CLOUD_STORAGE_BUCKET", s.cloud.storageBucket);
    readText(env, "CLOUD_MEASUREMENT_ID", s.cloud.measurementId);
    readText(env, "DOWNLOADS_BASE_URL", s.downloadsBaseUrl);
    readText(env, "WEBSITE_BASE_URL", s.websiteBaseUrl);
    readText(env, "SUPPORT_EMAIL", s.supportEmail);
    readText(env, "SUPPORT_PHONE", s.supportPhone);
    readText(env, "SUPPORT_CHAT_URL", s.supportChatBaseUrl);
    readText(env, "GOOGLE_AUTH_URL", s.googleAuthUrl);
    readText(env, "GOOGLE_TOKEN_URL", s.googleTokenUrl);
    if (const QString key = QStringLiteral("GOOGLE_LOOPBACK_PORT"); env.contains(key))
        s.googleLoopbackPort = parsePort(key, env.value(key));
    return s;
}

QString AppSettings::supportChatUrl() const
{
    QString digits;
    for (const QChar c : supportPhone)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return supportChatBaseUrl + digits;
}

// Exceptions from reading the override file or from fromEnv propagate to the caller.
AppSettings AppSettings::load() { return fromEnv(EnvFileReader::readOverride()); }

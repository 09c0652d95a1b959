/*
 * Checks the backend addresses in the env file and turns them into a BackendAddresses. fromEnv
 * first demands the three required keys. It then parses the REST and WebSocket URLs with
 * loopbackUrl, the NTP host:port by hand, and each optional shared URL with sharedPath, which also
 * ties that URL to the REST port. The first failure ends the check with a message naming the key.
 * Keys that are absent leave the struct's defaults in place.
 */
#include "dev_backend/backend_addresses.h"

#include <QUrl>

namespace {
bool isLoopbackHost(const QString &host)
{
    return host == QStringLiteral("127.0.0.1") || host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0;
}

// Strips every trailing slash, so "/api/" and "/api//" both give "/api", and "/" gives the empty
// prefix.
QString withoutTrailingSlash(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A URL of the env file that must point at this machine; `schemes` lists the accepted schemes.
std::expected<QUrl, QString> loopbackUrl(const EnvMap &env, const QString &key, const QStringList &schemes)
{
    const QUrl url(env.value(key).trimmed(), QUrl::StrictMode);
    // QUrl::port() gives -1 when the URL names no port, so a URL without a port fails here. The
    // message reads schemes.first(), so the list must not be empty.
    if (!url.isValid() || !schemes.contains(url.scheme()) || url.port() <= 0)
        return std::unexpected(key + QStringLiteral(" must be ") + schemes.first() + QStringLiteral("://127.0.0.1:PORT..."));
    if (!isLoopbackHost(url.host()))
        return std::unexpected(key + QStringLiteral(" points at ") + url.host()
                               + QStringLiteral("; the development backend serves 127.0.0.1 only"));
    return url;
}

// A URL served by the REST listener: its path.
std::expected<QString, QString> sharedPath(const EnvMap &env, const QString &key, quint16 httpPort, const QString &fallback)
{
    if (!env.contains(key))
        return fallback;
    const auto url = loopbackUrl(env, key, {QStringLiteral("http")});
    if (!url)
        return std::unexpected(url.error());
    if (url->port() != httpPort)
        return std::unexpected(key + QStringLiteral(" must use the port of API_BASE_URL (") + QString::number(httpPort)
                               + QStringLiteral(")"));
    return withoutTrailingSlash(url->path());
}
} // namespace

std::expected<BackendAddresses, QString> BackendAddresses::fromEnv(const EnvMap &env)
{
    // A blank value counts as missing, and this is checked before any URL is parsed.
    for (const char *key : {"API_BASE_URL", "WS_BASE_URL", "NTP_SERVER"})
        if (env.value(QString::fromLatin1(key)).trimmed().isEmpty())
            return std::unexpected(QString::fromLatin1(key) + QStringLiteral(" is missing from the env file"));

    BackendAddresses addresses;
    const auto api = loopbackUrl(env, QStringLiteral("API_BASE_URL"), {QStringLiteral("http")});
    if (!api)
        return std::unexpected(api.error());
    addresses.httpPort = static_cast<quint16>(api->port());
    addresses.apiPrefix = withoutTrailingSlash(api->path());

    const auto ws = loopbackUrl(env, QStringLiteral("WS_BASE_URL"), {QStringLiteral("ws")});
    if (!ws)
        return std::unexpected(ws.error());
    addresses.wsPort = static_cast<quint16>(ws->port());
    // An empty path becomes "/", so the WebSocket listener always has a path to serve.
    addresses.wsPath = ws->path().isEmpty() ? QStringLiteral("/") : ws->path();
    // The REST and WebSocket listeners cannot share one port.
    if (addresses.wsPort == addresses.httpPort)
        return std::unexpected(QStringLiteral("WS_BASE_URL needs a port of its own (the WebSocket front is its own listener)"));

    const QString ntp = env.value(QStringLiteral("NTP_SERVER")).trimmed();
    const qsizetype colon = ntp.lastIndexOf(QLatin1Char(':'));
    if (colon < 0 || !isLoopbackHost(ntp.left(colon)))
        return std::unexpected(QStringLiteral("NTP_SERVER must be 127.0.0.1:PORT; the development backend serves 127.0.0.1 only"));
    bool ok = false;
    const uint ntpPort = ntp.mid(colon + 1).toUInt(&ok);
    // toUInt fails on an empty or non-digit port. 0 and anything past 65535 are refused, so the
    // cast below is exact.
    if (!ok || ntpPort == 0 || ntpPort > 65535)
        return std::unexpected(QStringLiteral("NTP_SERVER names no valid port"));
    addresses.ntpPort = static_cast<quint16>(ntpPort);

    // Each entry points at the member it fills. That member's current value, the default, is
    // handed to sharedPath as the fallback, and the first bad entry ends the check.
    const struct {
        const char *key;
        QString *path;
    } shared[] = {{"IDENTITY_BASE_URL", &addresses.identityPrefix},
                  {"IDENTITY_TOKEN_BASE_URL", &addresses.tokenPrefix},
                  {"DOWNLOADS_BASE_URL", &addresses.downloadsPrefix},
                  {"GOOGLE_AUTH_URL", &addresses.googleAuthPath},
                  {"GOOGLE_TOKEN_URL", &addresses.googleTokenPath},
                  {"WEBSITE_BASE_URL", &addresses.websitePrefix},
                  {"SUPPORT_CHAT_URL", &addresses.supportChatPrefix}};
    for (const auto &entry : shared) {
        const auto path = sharedPath(env, QString::fromLatin1(entry.key), addresses.httpPort, *entry.path);
        if (!path)
            return std::unexpected(path.error());
        *entry.path = *path;
    }

    // The probes the program sends must stay on this machine too.
    for (const char *key : {"REACHABILITY_PUBLIC_ENDPOINTS", "REACHABILITY_DEFAULT_ENDPOINTS"}) {
        // An absent key splits into nothing and passes. For each item only the host is checked;
        // its scheme and port are left free.
        for (const QString &item : env.value(QString::fromLatin1(key)).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QUrl url(item.trimmed());
            if (!isLoopbackHost(url.host()))
                return std::unexpected(QString::fromLatin1(key) + QStringLiteral(" points at ") + url.host()
                                       + QStringLiteral("; the development backend serves 127.0.0.1 only"));
        }
    }
    // contains() tests presence, so a key given with an empty value still replaces the default
    // key.
    if (env.contains(QStringLiteral("CLOUD_API_KEY")))
        addresses.apiKey = env.value(QStringLiteral("CLOUD_API_KEY"));
    return addresses;
}

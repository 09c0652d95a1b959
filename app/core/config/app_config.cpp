/*
 * Keeps the single process-wide AppConfig in a function-local optional. set() fills it once,
 * instance() reads it, and resetForTests() clears it. fromEnv() builds a value from an environment
 * map laid over a base, without touching the stored instance.
 */
#include "app/core/config/app_config.h"

#include "app/core/config/config_exception.h"

#include <optional>
#include <stdexcept>

namespace {
std::optional<AppConfig> &storedInstance()
{
    // A function-local static is created on first use, so reads before any set() see an empty
    // optional.
    static std::optional<AppConfig> config;
    return config;
}
} // namespace

QString appFlavorText(AppFlavor flavor)
{
    switch (flavor) {
    case AppFlavor::prod: return QStringLiteral("AppFlavor.prod");
    }
    // Reached only for a value outside the enum, which falls back to the prod text.
    return QStringLiteral("AppFlavor.prod");
}

bool isDecimalInteger(const QString &text)
{
    qsizetype start = 0;
    // One leading sign is allowed; an empty string or a lone sign fails. For example "-12" is
    // true, while "1.5" and " 7" are false.
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')))
        start = 1;
    if (start >= text.size())
        return false;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

AppConfig AppConfig::fromEnv(const EnvMap &env, const AppConfig &base)
{
    // CONNECT_TIMEOUT is only checked: the REST client's time-outs are fixed.
    const QString timeout = env.value(QStringLiteral("CONNECT_TIMEOUT"), QStringLiteral("60"));
    if (!isDecimalInteger(timeout))
        throw ConfigException(QStringLiteral("CONNECT_TIMEOUT is not an integer: \"%1\"").arg(timeout));
    AppConfig config = base;
    // The flavor is forced to prod whatever the base holds.
    config.flavor = AppFlavor::prod;
    config.appName = env.value(QStringLiteral("APP_NAME"), base.appName);
    config.apiBaseUrl = env.value(QStringLiteral("API_BASE_URL"), base.apiBaseUrl);
    config.wsBaseUrl = env.value(QStringLiteral("WS_BASE_URL"), base.wsBaseUrl);
    config.googleDesktopClientId = env.value(QStringLiteral("GOOGLE_DESKTOP_CLIENT_ID"), base.googleDesktopClientId);
    config.googleDesktopClientSecret =
        env.value(QStringLiteral("GOOGLE_DESKTOP_CLIENT_SECRET"), base.googleDesktopClientSecret);
    return config;
}

void AppConfig::loadFromEnv(const EnvMap &env) { set(fromEnv(env)); }

const AppConfig &AppConfig::instance()
{
    const auto &config = storedInstance();
    if (!config)
        throw std::logic_error("AppConfig.instance was read before the bootstrap set it");
    return *config;
}

bool AppConfig::isSet() { return storedInstance().has_value(); }

void AppConfig::set(AppConfig config)
{
    auto &stored = storedInstance();
    // A second call throws and leaves the stored value untouched.
    if (stored)
        throw std::logic_error("AppConfig.instance is set once per process");
    stored = std::move(config);
}

void AppConfig::resetForTests() { storedInstance().reset(); }

#pragma once

#include "app/core/config/env_parser.h"

#include <QString>

// The build flavour; every build of this application runs as prod.
enum class AppFlavor { prod };
// "AppFlavor.prod"
QString appFlavorText(AppFlavor flavor);

// The settings that differ between deployments, read once at start from assets/prod.env.
// One process-wide instance, set exactly once by the bootstrap; services read it through appConfigProvider.
struct AppConfig {
    QString appName = QStringLiteral("vantrel_code");
    AppFlavor flavor = AppFlavor::prod;
    QString apiBaseUrl = QStringLiteral("https://api.vantrel.invalid");
    QString wsBaseUrl = QStringLiteral("wss://api.vantrel.invalid/ws");
    QString googleDesktopClientId;
    QString googleDesktopClientSecret;

    bool operator==(const AppConfig &) const = default;

    // The built-in defaults.
    static AppConfig defaults() { return {}; }
    // Builds the record from `env` over `base`: keys present replace fields, missing keys keep them.
    // Throws ConfigException when CONNECT_TIMEOUT is present and not an integer (decimal digits with an
    // optional sign); nothing of `env` is used then.
    static AppConfig fromEnv(const EnvMap &env, const AppConfig &base = defaults());
    // fromEnv(env), then sets the process-wide instance.
    static void loadFromEnv(const EnvMap &env);

    // The process-wide instance. Reading it before the bootstrap set it is a programming error: throws
    // std::logic_error.
    static const AppConfig &instance();
    static bool isSet();
    // Sets the instance; setting it a second time is a programming error (std::logic_error).
    static void set(AppConfig config);
    // Tests only: forget the instance so the next bootstrap can set it again.
    static void resetForTests();
};

// Whether `text` is an integer in the configuration's sense: decimal digits with an optional sign.
bool isDecimalInteger(const QString &text);

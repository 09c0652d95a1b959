#pragma once

#include "app/core/config/env_parser.h"

#include <QString>
#include <QStringList>

// The cloud project's options that the program is built with (identity and push share them).
struct CloudProjectOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;
    QString measurementId;

    bool operator==(const CloudProjectOptions &) const = default;
};

// Everything that points off the machine and is not part of AppConfig, with the shipping defaults compiled
// in. A development run, CI and the tests replace them through VANTREL_ENV_FILE (or build their own value),
// so nothing there talks to a public service. Services read it through appSettingsProvider.
struct AppSettings {
    // Two public endpoints, addressed by IP, probed beside "<apiBaseUrl>/health"
    // (REACHABILITY_PUBLIC_ENDPOINTS, comma-separated).
    QStringList reachabilityEndpoints{QStringLiteral("https://1.1.1.1"), QStringLiteral("https://8.8.8.8")};
    // The built-in endpoints of the process-wide default reachability checker
    // (REACHABILITY_DEFAULT_ENDPOINTS, comma-separated).
    QStringList defaultReachabilityEndpoints{QStringLiteral("https://1.1.1.1"), QStringLiteral("https://8.8.8.8"),
                                             QStringLiteral("https://208.67.222.222")};
    // Network-time server (NTP_SERVER, "host" or "host:port").
    QString timeServerHost = QStringLiteral("pool.ntp.org");
    quint16 timeServerPort = 123;
    // Identity service: sign-in/sign-up/reset/delete base URL (IDENTITY_BASE_URL), token refresh base URL
    // (IDENTITY_TOKEN_BASE_URL).
    QString identityBaseUrl = QStringLiteral("https://identitytoolkit.googleapis.com/v1");
    QString identityTokenBaseUrl = QStringLiteral("https://securetoken.googleapis.com/v1");
    // Cloud project options (CLOUD_API_KEY, CLOUD_APP_ID, CLOUD_MESSAGING_SENDER_ID, CLOUD_PROJECT_ID,
    // CLOUD_AUTH_DOMAIN, CLOUD_STORAGE_BUCKET, CLOUD_MEASUREMENT_ID).
    CloudProjectOptions cloud{QString(), QStringLiteral("1:000000000000:windows:0000000000000000"),
                              QStringLiteral("000000000000"), QStringLiteral("vantrel-zuzu"),
                              QStringLiteral("vantrel-zuzu.firebaseapp.com"), QStringLiteral("vantrel-zuzu.appspot.com"),
                              QString()};
    // The maker's download server; the update feed is "<downloadsBaseUrl>/windows/appcast.xml"
    // (DOWNLOADS_BASE_URL).
    QString downloadsBaseUrl = QStringLiteral("https://downloads.vantrel.invalid");
    // The maker's web site; the legal pages are "<websiteBaseUrl>/privacy" and "/terms" (WEBSITE_BASE_URL).
    QString websiteBaseUrl = QStringLiteral("https://www.vantrel.invalid");
    // Support contacts of the help screen: e-mail address (SUPPORT_EMAIL), telephone number (SUPPORT_PHONE) and
    // the chat link's base, to which the telephone number's digits are appended (SUPPORT_CHAT_URL). The shipped
    // values reach nobody.
    QString supportEmail = QStringLiteral("support@vantrel.invalid");
    QString supportPhone = QStringLiteral("+000 000 000 000");
    QString supportChatBaseUrl = QStringLiteral("https://chat.vantrel.invalid/");
    // Desktop Google sign-in: consent page (GOOGLE_AUTH_URL), token exchange (GOOGLE_TOKEN_URL), loopback
    // port of the redirect listener (GOOGLE_LOOPBACK_PORT).
    QString googleAuthUrl = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
    QString googleTokenUrl = QStringLiteral("https://oauth2.googleapis.com/token");
    quint16 googleLoopbackPort = 8000;

    bool operator==(const AppSettings &) const = default;

    QString updateFeedUrl() const { return downloadsBaseUrl + QStringLiteral("/windows/appcast.xml"); }
    QString privacyPolicyUrl() const { return websiteBaseUrl + QStringLiteral("/privacy"); }
    QString termsUrl() const { return websiteBaseUrl + QStringLiteral("/terms"); }
    // The chat-support link: the chat base followed by the support number's digits only.
    QString supportChatUrl() const;

    static AppSettings defaults() { return {}; }
    // The defaults with the keys of `env` applied. A value that cannot be used (a port out of range, an empty
    // list) throws ConfigException naming the key, so a broken override is noticed instead of half applied.
    static AppSettings fromEnv(const EnvMap &env, const AppSettings &base = defaults());
    // The defaults with the development override (VANTREL_ENV_FILE) applied; throws like fromEnv() and
    // EnvFileReader::readOverride().
    static AppSettings load();
};

#pragma once

#include "app/core/config/env_parser.h"

#include <QString>

#include <expected>

// Where the development backend listens and under which paths it serves each service, read from the same env
// file the program reads. Every address must be on this machine; the identity, Google and download addresses
// share the REST listener, as do the web site and the chat page. A port of 0 picks a free one (tests).
struct BackendAddresses {
    quint16 httpPort = 0;
    QString apiPrefix;  // path of API_BASE_URL, without a trailing slash ("" or "/api")
    quint16 wsPort = 0;
    QString wsPath = QStringLiteral("/ws");
    quint16 ntpPort = 0;
    QString identityPrefix = QStringLiteral("/identity/v1");
    QString tokenPrefix = QStringLiteral("/securetoken/v1");
    QString downloadsPrefix = QStringLiteral("/downloads");
    QString googleAuthPath = QStringLiteral("/google/auth");
    QString googleTokenPath = QStringLiteral("/google/token");
    QString websitePrefix = QStringLiteral("/site"); // path of WEBSITE_BASE_URL: the legal pages lie under it
    QString supportChatPrefix = QStringLiteral("/chat"); // path of SUPPORT_CHAT_URL: the chat page of a number lies under it
    QString apiKey = QStringLiteral("dev-api-key");

    static std::expected<BackendAddresses, QString> fromEnv(const EnvMap &env);
};

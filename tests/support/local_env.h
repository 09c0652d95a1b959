#pragma once

#include <QByteArray>

// An env file that points every address of the settings at this machine (port 1: nothing listens), for
// tests that build the real container or bootstrap.
inline QByteArray localEnvFile(const QByteArray &downloadsBaseUrl = "http://127.0.0.1:1")
{
    return "API_BASE_URL=http://127.0.0.1:1\n"
           "WS_BASE_URL=ws://127.0.0.1:1/ws\n"
           "REACHABILITY_PUBLIC_ENDPOINTS=http://127.0.0.1:1\n"
           "REACHABILITY_DEFAULT_ENDPOINTS=http://127.0.0.1:1\n"
           "NTP_SERVER=127.0.0.1:1\n"
           "IDENTITY_BASE_URL=http://127.0.0.1:1/identity\n"
           "IDENTITY_TOKEN_BASE_URL=http://127.0.0.1:1/token\n"
           "GOOGLE_AUTH_URL=http://127.0.0.1:1/auth\n"
           "GOOGLE_TOKEN_URL=http://127.0.0.1:1/oauth-token\n"
           "WEBSITE_BASE_URL=http://127.0.0.1:1/site\n"
           "SUPPORT_CHAT_URL=http://127.0.0.1:1/chat/\n"
           "DOWNLOADS_BASE_URL="
        + downloadsBaseUrl + "\n";
}

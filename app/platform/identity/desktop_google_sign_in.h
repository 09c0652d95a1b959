#pragma once

#include "app/platform/identity/google_credential.h"
#include "app/platform/timer_factory.h"
#include "app/platform/url_launcher.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Google sign-in for an installed program (authorization code with a loopback redirect): opens the consent
// page in the browser, waits on 127.0.0.1 for the redirect, exchanges the code for tokens. Each call is a
// fresh flow with a random `state` and a PKCE S256 challenge; only a redirect carrying that state and a code
// is exchanged, so no other local page or program can slip its own code in. Nothing is stored between calls.
class DesktopGoogleSignIn {
public:
    struct Config {
        QString clientId;
        QString clientSecret;
        QString authUrl;  // the consent page
        QString tokenUrl; // the code exchange
        quint16 port = 8000;
        std::chrono::milliseconds timeout{180000};
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<UrlLauncher> launcher;
    };
    static const QStringList kScopes;

    explicit DesktopGoogleSignIn(Config config);
    // Disposes: the sign-ins under way go with it.
    ~DesktopGoogleSignIn();
    DesktopGoogleSignIn(const DesktopGoogleSignIn &) = delete;
    DesktopGoogleSignIn &operator=(const DesktopGoogleSignIn &) = delete;

    // Ends every sign-in under way: its token exchange in flight is aborted and its call fails with a cancelled
    // HttpClientException.
    void dispose();

    bool isConfigured() const { return !config_.clientId.isEmpty() && !config_.clientSecret.isEmpty(); }
    QString redirectUri() const;

    // The tokens, or none when the wait ran out (the learner closed the page or denied consent). A port that
    // cannot be listened on throws SocketException.
    QCoro::Task<std::optional<GoogleCredential>> credential();

private:
    Config config_;
    // How to end each sign-in under way, by its number; shared with the calls, which may outlive this object.
    std::shared_ptr<std::map<quint64, std::function<void()>>> running_ = std::make_shared<std::map<quint64, std::function<void()>>>();
    quint64 nextSignIn_ = 0;
};

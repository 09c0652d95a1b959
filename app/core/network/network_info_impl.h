#pragma once

#include "app/core/network/network_info.h"
#include "app/platform/timer_factory.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>

// Reachability by probing HTTP endpoints: HEAD, no extra headers, 5 s each; a probe succeeds only on
// status 200 (redirects are not followed). Connected when any endpoint answers.
class QNetworkAccessManager;

class NetworkInfoImpl final : public INetworkInfo {
public:
    NetworkInfoImpl(QList<QUrl> endpoints, std::shared_ptr<TimerFactory> timers,
                    std::chrono::milliseconds probeTimeout = std::chrono::seconds(5),
                    std::chrono::milliseconds recheckInterval = std::chrono::seconds(10));
    // Aborts the probes in flight and destroys the network manager with their replies at once, so nothing
    // of the probes outlives this object (at exit: the end of main).
    ~NetworkInfoImpl() override;

    // Probes every endpoint at once: true at the first success, false once all have failed.
    QCoro::Task<bool> isConnected() override;
    // While someone listens: a check at once, then every 10 s; a status is emitted when it differs from
    // the last one, and a new listener first receives the current status.
    const Stream<bool> &onConnectivityChanged() override;

    const QList<QUrl> &endpoints() const;
    // The manager the probes go through; its replies are its children.
    QNetworkAccessManager *network() const;

private:
    struct Shared;
    class ConnectivityStream;
    std::shared_ptr<Shared> shared_;
};

// The reachability endpoints of the back end: "<apiBaseUrl>/health" and the public endpoints.
QList<QUrl> onlineCheckUris(const QString &apiBaseUrl, const QStringList &publicEndpoints);

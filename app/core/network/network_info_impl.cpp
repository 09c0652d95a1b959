/*
 * Decides reachability by sending HEAD probes to every endpoint at once and taking the first
 * success, and reports the status to listeners from a timer that runs only while someone listens.
 * All state lives in Shared, which coroutines hold by shared_ptr and timers and hooks hold weakly,
 * so work still in flight after the owner is gone finds the state closed rather than freed. A
 * ProbeRace collects one outcome per probe and wakes the waiting check once the answer is known.
 * The owner's destructor closes Shared, aborting replies and dropping the network manager.
 */
#include "app/core/network/network_info_impl.h"

#include "app/core/utils/guarded_zone.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

#include <optional>

namespace {
// The outcome of probes running in parallel.
class ProbeRace : public QObject {
    Q_OBJECT
public:
    std::optional<bool> result;
    int pending = 0;
    // QPointer because a reply may already be deleted through deleteLater or with its manager;
    // such entries read as null and are skipped.
    QList<QPointer<QNetworkReply>> replies;

    // Each probe reports exactly once, so pending counts down to zero; the first success decides
    // true at once, while false is decided only when the last probe has failed. Reports after the
    // decision only count down.
    void probeFinished(bool ok)
    {
        --pending;
        if (result)
            return;
        if (ok || pending == 0) {
            result = ok;
            // Aborting the remaining replies makes their probes finish as failures, which arrive
            // after the result and change nothing.
            for (const auto &reply : replies)
                if (reply && !reply->isFinished())
                    reply->abort();
            emit decided();
        }
    }

signals:
    void decided();
};
} // namespace

class NetworkInfoImpl::ConnectivityStream final : public Stream<bool> {
public:
    std::function<void(quint64)> listenerAdded;
    // Sends the status to one listener only, so a new subscriber gets the current status without
    // the others receiving it again.
    void deliverTo(quint64 id, bool status) const
    {
        postTo({id}, [status](const Listener &l) {
            if (l.onData)
                l.onData(status);
        });
    }

protected:
    // Runs for each new subscriber and forwards to Shared::listenerAdded through the hook set in
    // the constructor.
    void onListen(quint64 id) const override
    {
        if (listenerAdded)
            listenerAdded(id);
    }
};

struct NetworkInfoImpl::Shared : std::enable_shared_from_this<NetworkInfoImpl::Shared> {
    QList<QUrl> endpoints;
    std::shared_ptr<TimerFactory> timers;
    std::chrono::milliseconds probeTimeout;
    std::chrono::milliseconds interval;
    // Goes with the owner, not with the last probe: a probe still waiting when the program ends would
    // otherwise keep it (and its connection thread) past the end of main.
    std::unique_ptr<QNetworkAccessManager> network = std::make_unique<QNetworkAccessManager>();
    ConnectivityStream stream;
    std::unique_ptr<AppTimer> recheck;
    // The status last emitted; reset while nobody listens, so the first check after a new
    // subscription is always emitted.
    std::optional<bool> lastStatus;
    // At most one check runs at a time; ticks that come while one runs are skipped.
    bool checking = false;
    bool closed = false;

    // Ends every probe in flight (each finishes as failed) and drops the network manager with its replies.
    void close()
    {
        closed = true;
        if (recheck)
            recheck->stop();
        if (!network)
            return;
        // Replies are children of the manager; closed is already set, so each aborted probe
        // resumes and reports failure before the manager deletes the replies.
        const QList<QNetworkReply *> replies = network->findChildren<QNetworkReply *>();
        for (QNetworkReply *reply : replies)
            if (!reply->isFinished())
                reply->abort();
        network.reset();
    }

    QCoro::Task<bool> probe(QUrl url, std::shared_ptr<ProbeRace> race)
    {
        auto self = shared_from_this();
        // self keeps Shared alive across the await; after close no request is sent and the probe
        // reports failure.
        if (closed)
            co_return false;
        QNetworkRequest request(url);
        // Redirects are not followed, so a 301 or 302 answer counts as failure.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = network->head(request);
        race->replies.append(reply);
        // The timer aborts the reply after probeTimeout, and the unique_ptr destroys it when the
        // coroutine ends, so it cannot fire afterwards.
        std::unique_ptr<AppTimer> timeout = timers->createTimer();
        timeout->setSingleShot(true);
        QObject::connect(timeout.get(), &AppTimer::timeout, reply, &QNetworkReply::abort);
        timeout->start(probeTimeout);
        co_await reply;
        reply->deleteLater();
        // A reply that finishes after close counts as failed even with status 200.
        co_return !closed && reply->error() == QNetworkReply::NoError
            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    }

    QCoro::Task<bool> check()
    {
        auto self = shared_from_this();
        // With no endpoints the answer is false at once, without probing; otherwise the race
        // expects one report per endpoint.
        if (endpoints.isEmpty() || closed)
            co_return false;
        auto race = std::make_shared<ProbeRace>();
        race->pending = static_cast<int>(endpoints.size());
        for (const QUrl &url : endpoints) {
            spawnGuarded([self, race, url]() -> QCoro::Task<void> {
                bool ok = false;
                try {
                    QCoro::Task<bool> probe = self->probe(url, race); // no by-value temporaries inside the co_await
                    ok = co_await std::move(probe);
                } catch (...) {
                    ok = false; // a probe never fails outward
                }
                race->probeFinished(ok);
            });
        }
        // A race already decided, e.g. when every probe reported before this line, skips the wait;
        // otherwise the decided signal resumes the check.
        if (!race->result)
            co_await qCoro(race.get(), &ProbeRace::decided);
        co_return *race->result;
    }

    void listenerAdded(quint64 id)
    {
        // While the timer runs, a new listener only receives the last status, if any; no extra
        // check is started.
        if (recheck && recheck->isActive()) {
            if (lastStatus)
                stream.deliverTo(id, *lastStatus);
            return;
        }
        recheck = timers->createTimer();
        // The timer holds Shared weakly so it cannot keep the state alive after the owner is
        // destroyed.
        QObject::connect(recheck.get(), &AppTimer::timeout, recheck.get(), [weak = weak_from_this()]() {
            if (auto s = weak.lock())
                s->tick();
        });
        recheck->start(interval);
        runCheck();
    }

    void tick()
    {
        if (!stream.hasListeners()) {
            // Nobody listens any more: stop probing until someone subscribes again.
            recheck->stop();
            lastStatus.reset();
            return;
        }
        runCheck();
    }

    void runCheck()
    {
        if (checking || closed)
            return;
        checking = true;
        spawnGuarded([weak = weak_from_this()]() -> QCoro::Task<void> {
            auto self = weak.lock();
            if (!self)
                co_return;
            const bool status = co_await self->check();
            self->checking = false;
            // A result is dropped when closed, when every listener left during the check, or when
            // it equals the last emitted status, e.g. checks true, true, false emit true then
            // false.
            if (self->closed || !self->stream.hasListeners() || self->lastStatus == status)
                co_return;
            self->lastStatus = status;
            self->stream.add(status);
        });
    }
};

NetworkInfoImpl::NetworkInfoImpl(QList<QUrl> endpoints, std::shared_ptr<TimerFactory> timers,
                                 std::chrono::milliseconds probeTimeout, std::chrono::milliseconds recheckInterval)
    : shared_(std::make_shared<Shared>())
{
    shared_->endpoints = std::move(endpoints);
    // Without a timer factory, Qt timers are used.
    shared_->timers = timers ? std::move(timers) : std::make_shared<QtTimerFactory>();
    shared_->probeTimeout = probeTimeout;
    shared_->interval = recheckInterval;
    // Shared owns the stream that holds this hook, so a weak capture avoids a reference cycle that
    // would keep both alive.
    shared_->stream.listenerAdded = [weak = std::weak_ptr<Shared>(shared_)](quint64 id) {
        if (auto s = weak.lock())
            s->listenerAdded(id);
    };
}

NetworkInfoImpl::~NetworkInfoImpl() { shared_->close(); }

QCoro::Task<bool> NetworkInfoImpl::isConnected()
{
    auto shared = shared_;
    co_return co_await shared->check();
}

const Stream<bool> &NetworkInfoImpl::onConnectivityChanged() { return shared_->stream; }

const QList<QUrl> &NetworkInfoImpl::endpoints() const { return shared_->endpoints; }

QNetworkAccessManager *NetworkInfoImpl::network() const { return shared_->network.get(); }

QList<QUrl> onlineCheckUris(const QString &apiBaseUrl, const QStringList &publicEndpoints)
{
    QString base = apiBaseUrl;
    // Trailing slashes are stripped so that "api//" and "api" both give "api/health"; blank public
    // endpoints are skipped and the rest used trimmed.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QList<QUrl> uris{QUrl(base + QStringLiteral("/health"))};
    for (const QString &endpoint : publicEndpoints)
        if (!endpoint.trimmed().isEmpty())
            uris.append(QUrl(endpoint.trimmed()));
    return uris;
}

#include "network_info_impl.moc"

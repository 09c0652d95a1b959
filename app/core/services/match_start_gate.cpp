/*
 * Runs at most one start handshake per match id. ready() builds a Handshake that listens to the
 * socket service's events, arms a single-shot timer, stores itself in handshakes_ and sends the
 * acknowledgement; later callers for the same id get the same future. Whichever ends it first goes
 * through settle(), which finishes the promise at most once and tears down the listener and timer:
 * a matching start event, the time-out, forget() or the destructor. started() awaits that future,
 * erases its own map entry afterwards and turns the event into its data or a
 * MatchAbortedException.
 */
#include "app/core/services/match_start_gate.h"

#include "app/core/exceptions/match_aborted_exception.h"
#include "app/core/exceptions/match_start_timeout_exception.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/utils/json_fields.h"
#include "app/core/utils/subscription.h"
#include "app/platform/timer_factory.h"

#include <QPromise>

#include <qcoro/qcorofuture.h>

namespace {
bool isStartEvent(const QString &name)
{
    // Only these three names end the wait. Any other event, even one carrying the right matchId,
    // leaves the handshake pending.
    return name == QLatin1String("race:race_started") || name == QLatin1String("ninja:match_found")
        || name == QLatin1String("match_aborted");
}
} // namespace

// The state of one handshake. The map holds it strongly; the listener and timer callbacks hold it
// only weakly, so they never keep an erased entry alive on their own.
struct MatchStartGate::Handshake {
    QString matchId;
    QPromise<QJsonObject> promise;
    QFuture<QJsonObject> future;
    Subscription subscription;
    std::unique_ptr<AppTimer> timer;
    // Set by the first settle(). It turns every later event, time-out, forget or destructor call
    // into a no-op on this handshake.
    bool settled = false;
};

MatchStartGate::MatchStartGate(std::shared_ptr<VantrelWsService> service, std::shared_ptr<TimerFactory> timers)
    : service_(std::move(service)), timers_(std::move(timers))
{
}

MatchStartGate::~MatchStartGate()
{
    // Whoever still awaits a handshake gets a failure rather than a cancelled future without a result.
    for (auto &[id, handshake] : handshakes_)
        settle(handshake, nullptr, std::make_exception_ptr(AppException(QStringLiteral("MatchStartGate: disposed"))));
}

// The first call cancels the subscription and stops the timer. It then stores *event as the
// future's result, or sets error when event is null, and finishes the promise. Any later call
// returns at once.
void MatchStartGate::settle(const std::shared_ptr<Handshake> &handshake, const QJsonObject *event, std::exception_ptr error)
{
    if (handshake->settled)
        return;
    handshake->settled = true;
    handshake->subscription.cancel();
    handshake->timer->stop();
    if (event)
        handshake->promise.addResult(*event);
    else
        handshake->promise.setException(error);
    handshake->promise.finish();
}

QFuture<QJsonObject> MatchStartGate::ready(const QString &matchId)
{
    // A repeated call for the same id shares the existing future, whether pending or already
    // resolved, and sends no second ack.
    if (auto it = handshakes_.find(matchId); it != handshakes_.end())
        return it->second->future;

    auto handshake = std::make_shared<Handshake>();
    handshake->matchId = matchId;
    // The promise is started before its future is handed out, so awaiters see a running
    // computation.
    handshake->promise.start();
    handshake->future = handshake->promise.future();
    handshake->timer = timers_->createTimer();
    handshake->timer->setSingleShot(true);
    // With only a weak capture, a late event or timeout for an erased and destroyed handshake
    // finds nothing to lock and does nothing.
    std::weak_ptr<Handshake> weak = handshake;

    // Listen before acknowledging, so a reply that follows the ack at once cannot be missed.
    handshake->subscription = service_->events().listen([this, weak](const QJsonObject &event) {
        auto self = weak.lock();
        if (!self || self->settled)
            return;
        const QJsonValue name = event.value(QStringLiteral("event"));
        const QJsonValue data = event.value(QStringLiteral("data"));
        if (!name.isString() || !isStartEvent(name.toString()) || !data.isObject())
            return;
        // This compares raw JSON values, so a numeric matchId in the event never equals the string
        // id.
        if (data.toObject().value(QStringLiteral("matchId")) != QJsonValue(self->matchId))
            return;
        settle(self, &event, nullptr);
    });
    QObject::connect(handshake->timer.get(), &AppTimer::timeout, handshake->timer.get(), [this, weak]() {
        if (auto self = weak.lock())
            settle(self, nullptr, std::make_exception_ptr(MatchStartTimeoutException(self->matchId)));
    });
    handshake->timer->start(handshakeTimeout);
    // emplace does not overwrite, but the find at the top guarantees the id is absent here.
    handshakes_.emplace(matchId, handshake);

    service_->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
    return handshake->future;
}

QCoro::Task<QJsonObject> MatchStartGate::started(QString matchId)
{
    QFuture<QJsonObject> future = ready(matchId);
    // ready() has just ensured the entry exists, so at() does not throw. The weak copy lets this
    // frame recognise its own handshake later without keeping it alive.
    const std::weak_ptr<Handshake> handshake = handshakes_.at(matchId);
    const LivenessToken alive = liveness_.token();
    std::exception_ptr error;
    QJsonObject event;
    // Catching here lets the map cleanup below run on failure too, before the error is rethrown.
    try {
        event = co_await future;
    } catch (...) {
        error = std::current_exception();
    }
    // Forget only the handshake awaited here: a forget() and a fresh ready() may have replaced it meanwhile.
    if (alive) {
        auto it = handshakes_.find(matchId);
        // If the awaited handshake has already been destroyed, lock() yields null and matches no
        // live entry. A replacement created by a later ready() is a different pointer, so it is
        // never erased here.
        if (it != handshakes_.end() && it->second == handshake.lock())
            handshakes_.erase(it);
    }
    if (error)
        std::rethrow_exception(error);

    const QJsonObject data = event.value(QStringLiteral("data")).toObject();
    // ready() delivers an abort as an ordinary result; only here does it become an exception. Its
    // reason goes through lenientText.
    if (event.value(QStringLiteral("event")).toString() == QLatin1String("match_aborted"))
        throw MatchAbortedException(json_fields::lenientText(data.value(QStringLiteral("reason"))));
    co_return data;
}

void MatchStartGate::forget(const QString &matchId)
{
    // The entry is erased before settle() runs, so the id is already free when awaiters see the
    // failure.
    auto it = handshakes_.find(matchId);
    if (it == handshakes_.end())
        return;
    const std::shared_ptr<Handshake> handshake = it->second;
    handshakes_.erase(it);
    settle(handshake, nullptr,
           std::make_exception_ptr(AppException(QStringLiteral("MatchStartGate: match %1 was forgotten").arg(matchId))));
}

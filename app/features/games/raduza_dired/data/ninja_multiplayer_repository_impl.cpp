/*
 * Turns the local player's duel events into wire JSON, buffers them and sends them in batches over
 * the live connection, and turns relayed opponent events, gestures and results back into handler
 * calls. sendGameEvent, flush and dispose share the outgoing buffer and the batch timer. Events
 * gather until the timer fires, a game-over event arrives or dispose is called, and flush then
 * drains the buffer in chunks of at most kMaxBatch. Incoming messages go through LiveMatchEvents
 * listeners, filtered by match id where one is given, and match start waits on the MatchStartGate.
 */
#include "app/features/games/raduza_dired/data/ninja_multiplayer_repository_impl.h"

#include "app/core/domain/multiplayer/match_seed.h"

#include "app/core/domain/strategies/game_mode_strategy.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/services/live_match_events.h"
#include "app/core/services/match_start_gate.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/json_fields.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/timer_factory.h"

#include <QJsonDocument>
#include <QVariant>

#include <algorithm>

namespace {

const QString kBatchEvents = QStringLiteral("ninja:batch_events");
const QString kSendGesture = QStringLiteral("ninja:send_gesture");
const QString kOpponentEvent = QStringLiteral("ninja:opponent_event");
const QString kOpponentGesture = QStringLiteral("ninja:opponent_gesture");
const QString kForfeit = QStringLiteral("ninja:forfeit");
const QString kResume = QStringLiteral("ninja:resume");
const QString kMatchResults = QStringLiteral("ninja:match_results");
const QString kDefaultGesture = QStringLiteral("\U0001F60A");

// Maps the game's power-up names to the wire's; any other name yields none, which makes
// outgoingEvent drop the whole event.
std::optional<QString> wirePowerUpName(const QString &name)
{
    if (name == QLatin1String("double"))
        return QStringLiteral("doublePoints");
    if (name == QLatin1String("shield"))
        return QStringLiteral("shield");
    return std::nullopt;
}

QString wireKind(const MultiplayerGameEvent &event)
{
    return std::visit(Overloaded{[](const MultiplayerHitEvent &) { return QStringLiteral("hit"); },
                                 [](const MultiplayerWrongEvent &) { return QStringLiteral("wrong"); },
                                 [](const MultiplayerMissEvent &) { return QStringLiteral("miss"); },
                                 [](const MultiplayerPowerUpEvent &) { return QStringLiteral("power_up"); },
                                 [](const MultiplayerGameOverEvent &) { return QStringLiteral("game_over"); }},
                      event);
}

} // namespace

NinjaMultiplayerRepositoryImpl::NinjaMultiplayerRepositoryImpl(Dependencies dependencies)
    : m_deps(std::move(dependencies)), m_gate(m_deps.gate)
{
    // Without a shared gate the repository makes its own over the same service and timers, so
    // m_gate is never null after construction.
    if (!m_gate)
        m_gate = std::make_shared<MatchStartGate>(m_deps.service, m_deps.timers);
}

NinjaMultiplayerRepositoryImpl::~NinjaMultiplayerRepositoryImpl() = default;

std::optional<QJsonObject> NinjaMultiplayerRepositoryImpl::outgoingEvent(const QString &matchId,
                                                                        const MultiplayerGameEvent &event)
{
    const MultiplayerEventFields &f = eventFields(event);
    // Figures are clamped into the wire's ranges: a score of 1200000 is sent as 999999 and lives
    // of -1 as 0.
    QJsonObject out{{QStringLiteral("matchId"), matchId},
                    {QStringLiteral("playerId"), f.playerId},
                    {QStringLiteral("timestamp"), f.timestamp.toMSecsSinceEpoch()},
                    {QStringLiteral("kind"), wireKind(event)},
                    {QStringLiteral("currentScore"), std::clamp(f.currentScore, 0, kMaxScore)},
                    {QStringLiteral("currentCombo"), std::clamp(f.currentCombo, 0, kMaxCombo)},
                    {QStringLiteral("currentLives"), std::clamp(f.currentLives, 0, kMaxLives)}};
    if (const auto *hit = std::get_if<MultiplayerHitEvent>(&event))
        out.insert(QStringLiteral("scoreDelta"), std::max(hit->scoreDelta, 1));
    if (const auto *powerUp = std::get_if<MultiplayerPowerUpEvent>(&event)) {
        const auto name = wirePowerUpName(powerUp->powerUpType);
        // An unknown power-up name returns none and nothing is sent, rather than an event without
        // its type.
        if (!name)
            return std::nullopt;
        out.insert(QStringLiteral("powerUpType"), *name);
    }
    return out;
}

void NinjaMultiplayerRepositoryImpl::sendGameEvent(const QString &matchId, const MultiplayerGameEvent &event)
{
    const auto out = outgoingEvent(matchId, event);
    if (!out)
        return;
    m_buffer.append(*out);
    // Game over goes out at once with everything buffered before it, so the final figures are not
    // held back by the batch interval.
    if (isGameOverEvent(event)) {
        flush();
        return;
    }
    // While a timer is active the event just waits in the buffer for that timer's flush. Otherwise
    // a new timer replaces the old one and starts the 500 ms interval, so events close together go
    // out in one batch.
    if (m_batchTimer && m_batchTimer->isActive())
        return;
    m_batchTimer = m_deps.timers->createTimer();
    QObject::connect(m_batchTimer.get(), &AppTimer::timeout, [this] { flush(); });
    m_batchTimer->start(kBatchInterval);
}

void NinjaMultiplayerRepositoryImpl::flush()
{
    if (m_buffer.isEmpty())
        return;
    // The buffer is swapped out before anything is sent, so the member is already empty while the
    // chunks go out.
    const QJsonArray batch = std::exchange(m_buffer, QJsonArray());
    AppLogger::d(QStringLiteral("NinjaMultiplayerRepository: Flushing batch of %1 events").arg(batch.size()));
    // Splits into chunks of kMaxBatch, each its own message: 120 buffered events are sent as 50,
    // 50 and 20.
    for (qsizetype start = 0; start < batch.size(); start += kMaxBatch) {
        QJsonArray part;
        for (qsizetype i = start; i < std::min(batch.size(), start + kMaxBatch); ++i)
            part.append(batch.at(i));
        m_deps.service->send(kBatchEvents, part);
    }
}

void NinjaMultiplayerRepositoryImpl::forfeitMatch(const QString &matchId)
{
    m_deps.service->send(kForfeit, QJsonObject{{QStringLiteral("matchId"), matchId}});
}

void NinjaMultiplayerRepositoryImpl::requestResume(const std::optional<QString> &matchId)
{
    // With no match id the key is still sent, as JSON null.
    m_deps.service->send(kResume, QJsonObject{{QStringLiteral("matchId"),
                                               matchId ? QJsonValue(*matchId) : QJsonValue(QJsonValue::Null)}});
}

void NinjaMultiplayerRepositoryImpl::sendGesture(const QString &matchId, const QString &gesture)
{
    m_deps.service->send(kSendGesture, QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("gesture"), gesture}},
                         true);
}

std::optional<MultiplayerGameEvent> NinjaMultiplayerRepositoryImpl::parseOpponentEvent(const QJsonValue &value,
                                                                                      const QDateTime &now)
{
    // Data that is not an object throws, which the opponent-event listener reports through
    // onError.
    if (!value.isObject())
        throw JsonTypeException(QStringLiteral("data is not an object"));
    const QJsonObject data = value.toObject();
    const auto kind = json_fields::optionalText(data, QStringLiteral("kind"));
    MultiplayerEventFields fields;
    // The common fields are read before the kind is checked, so anything their readers throw on
    // fails the message even when its kind is missing or unknown.
    fields.playerId = json_fields::text(data, QStringLiteral("playerId"), QString());
    const auto stamp = json_fields::optionalTruncatedInteger(data, QStringLiteral("timestamp"));
    // A missing timestamp takes the clock time passed in, so every parsed event carries a time.
    fields.timestamp = stamp ? QDateTime::fromMSecsSinceEpoch(*stamp) : now;
    fields.currentScore = json_fields::truncatedInt(data, QStringLiteral("currentScore"), 0);
    fields.currentCombo = json_fields::truncatedInt(data, QStringLiteral("currentCombo"), 0);
    fields.currentLives = json_fields::truncatedInt(data, QStringLiteral("currentLives"), 3);
    // A missing or unrecognised kind gives none, which the listener ignores rather than reporting
    // as an error.
    if (!kind)
        return std::nullopt;
    if (*kind == QLatin1String("hit"))
        return MultiplayerHitEvent{fields, json_fields::truncatedInt(data, QStringLiteral("scoreDelta"), 0)};
    if (*kind == QLatin1String("wrong"))
        return MultiplayerWrongEvent{fields};
    if (*kind == QLatin1String("miss"))
        return MultiplayerMissEvent{fields};
    if (*kind == QLatin1String("game_over"))
        return MultiplayerGameOverEvent{fields};
    if (*kind == QLatin1String("power_up"))
        return MultiplayerPowerUpEvent{fields, json_fields::text(data, QStringLiteral("powerUpType"), QString())};
    return std::nullopt;
}

Subscription NinjaMultiplayerRepositoryImpl::subscribeToOpponentEvents(const QString &matchId, EventHandler onEvent,
                                                                       ErrorHandler onError)
{
    return LiveMatchEvents::listen(
        *m_deps.service, {kOpponentEvent}, matchId,
        [clock = m_deps.wallClock, onEvent = std::move(onEvent), onError = std::move(onError)](const QJsonObject &envelope) {
            std::optional<MultiplayerGameEvent> event;
            // Parse failures are caught here and handed to onError with the message and the
            // exception itself; with no onError they are dropped, and onEvent is not called for
            // that message.
            try {
                event = parseOpponentEvent(envelope.value(QStringLiteral("data")), clock->now());
            } catch (const std::exception &e) {
                if (onError)
                    onError(StreamError{QString::fromUtf8(e.what()), std::current_exception()});
                return;
            }
            if (event && onEvent)
                onEvent(*event);
        });
}

Subscription NinjaMultiplayerRepositoryImpl::subscribeToOpponentGestures(GestureHandler onGesture)
{
    // No match id is given, so gestures from any match reach the handler; a message without a
    // gesture is delivered as kDefaultGesture.
    return LiveMatchEvents::listen(*m_deps.service, {kOpponentGesture}, std::nullopt,
                                     [onGesture = std::move(onGesture)](const QJsonObject &envelope) {
                                         onGesture(LiveMatchEvents::gestureOf(envelope).value_or(kDefaultGesture));
                                     });
}

Subscription NinjaMultiplayerRepositoryImpl::subscribeToMatchResults(const QString &matchId, ResultsHandler onResults)
{
    // The results data is handed over raw, without reading any tally here.
    return LiveMatchEvents::listen(*m_deps.service, {kMatchResults}, matchId,
                                   [onResults = std::move(onResults)](const QJsonObject &envelope) {
                                       if (onResults)
                                           onResults(LiveMatchEvents::dataOf(envelope));
                                   });
}

MultiplayerMatch NinjaMultiplayerRepositoryImpl::matchFromStart(const QString &matchId, const QJsonObject &payload,
                                                                const QString &localPlayerId)
{
    MultiplayerMatch match;
    match.matchId = matchId;
    // These defaults stand when the payload names no opponent and the players list yields none.
    match.opponentId = json_fields::text(payload, QStringLiteral("opponentId"), QStringLiteral("unknown"));
    match.opponentName = json_fields::text(payload, QStringLiteral("opponentName"), QStringLiteral("Opponent"));
    if (const std::optional<QJsonArray> players = json_fields::optionalArray(payload, QStringLiteral("players"))) {
        // The first object entry whose id is not the local player's is taken as the opponent, and
        // the loop stops there. An entry with no id also counts, but then only its name is used.
        // Non-object entries are skipped.
        for (const QJsonValue &element : *players) {
            if (!element.isObject())
                continue;
            const QJsonObject player = element.toObject();
            const auto id = json_fields::optionalText(player, QStringLiteral("id"));
            if (id == localPlayerId)
                continue;
            if (id)
                match.opponentId = *id;
            if (const auto name = json_fields::optionalText(player, QStringLiteral("name")))
                match.opponentName = *name;
            break;
        }
    }
    // The lobby's own reading of the seed; an unreadable one is 0, as the match record has no absent seed.
    match.seed = matchSeed(payload.value(QStringLiteral("seed"))).value_or(0);
    return match;
}

QCoro::Task<MultiplayerMatch> NinjaMultiplayerRepositoryImpl::acknowledgeMatchAndStart(QString matchId,
                                                                                      QString localPlayerId)
{
    // The gate is held in a local shared pointer so it stays alive while the coroutine is
    // suspended; the ids are taken by value for the same reason.
    const std::shared_ptr<MatchStartGate> gate = m_gate;
    auto started = gate->started(matchId);
    const QJsonObject payload = co_await std::move(started);
    co_return matchFromStart(matchId, payload, localPlayerId);
}

void NinjaMultiplayerRepositoryImpl::dispose()
{
    // Buffered events are sent before the timer is stopped and dropped, so nothing queued is lost
    // and no later timeout flushes.
    flush();
    if (m_batchTimer)
        m_batchTimer->stop();
    m_batchTimer.reset();
}

/*
 * Drives the resume handshake of a live match. Connection states are mapped to the game's onLost
 * and onBack hooks, and the two resume answers are filtered so that only the reply to an open
 * request for the running match is acted on. m_pending is the shared state: request sets it, and a
 * failure or a snapshot that reads clears it. Both listeners check isLive first, so nothing
 * reaches a game that is no longer mounted.
 */
#include "app/core/services/live_match_resume.h"

#include "app/core/services/live_match_events.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/utils/json_fields.h"

LiveMatchResume::LiveMatchResume(std::shared_ptr<VantrelWsService> service, QString stateEvent, QString failedEvent,
                                 Hooks hooks)
    : m_service(service), m_stateEvent(std::move(stateEvent)), m_failedEvent(std::move(failedEvent)),
      m_hooks(std::move(hooks))
{
}

void LiveMatchResume::followConnection()
{
    m_connection = m_service->connectionStateStream().listen([this](const WsConnectionState &connection) {
        if (!m_hooks.isLive())
            return;
        switch (connection) {
        case WsConnectionState::reconnecting:
        case WsConnectionState::disconnected:
            m_hooks.onLost();
            return;
        case WsConnectionState::connected:
            m_hooks.onBack();
            return;
        case WsConnectionState::connecting:
            // Connecting is passed over; only settled states reach the game.
            return;
        }
    });
}

void LiveMatchResume::listenForAnswers()
{
    // No match filter here: a failure answer counts whatever its data, and a state answer's match
    // id is checked in onAnswer.
    m_answers = LiveMatchEvents::listen(*m_service, {m_stateEvent, m_failedEvent}, std::nullopt,
                                        [this](const QJsonObject &envelope) {
                                            if (m_hooks.isLive())
                                                onAnswer(envelope);
                                        });
}

void LiveMatchResume::request()
{
    m_hooks.sendRequest();
    m_pending = true;
}

void LiveMatchResume::stop()
{
    m_connection.cancel();
    m_answers.cancel();
}

void LiveMatchResume::onAnswer(const QJsonObject &envelope)
{
    // Only the answer to our own open request counts: a late one must not undo a decided match.
    if (!m_pending || m_hooks.isDecided())
        return;
    if (envelope.value(QStringLiteral("event")).toString() == m_failedEvent) {
        m_pending = false;
        m_hooks.onFailed(json_fields::lenientText(LiveMatchEvents::dataOf(envelope), QStringLiteral("reason")));
        return;
    }
    const std::optional<QString> matchId = m_hooks.matchId();
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    // A state answer for another match, or while no match runs, leaves the request pending.
    if (!matchId || !data.isObject() || LiveMatchEvents::dataMatchId(data.toObject()) != matchId)
        return;
    std::function<void()> apply;
    try {
        // The snapshot is read before m_pending is cleared, so one that throws keeps the request
        // open.
        apply = m_hooks.readSnapshot(data.toObject());
    } catch (...) {
        // Without an onUnreadable hook the exception is rethrown into the stream's delivery.
        if (!m_hooks.onUnreadable)
            throw;
        m_hooks.onUnreadable(std::current_exception());
        return;
    }
    // Cleared before apply runs, so an answer delivered while applying finds no open request.
    m_pending = false;
    apply();
}

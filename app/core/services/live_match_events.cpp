/*
 * Static helpers that read a live match message's fields and filter the connection's event stream
 * by event name and match id. listen wraps the caller's handler in a filter registered on the
 * service's event stream and returns the Subscription that ends it, while isAboutOpponent uses the
 * same match-id reader to decide whether a reconnect message concerns the other player.
 */
#include "app/core/services/live_match_events.h"

#include "app/core/services/vantrel_ws_service.h"
#include "app/core/utils/json_fields.h"

QJsonObject LiveMatchEvents::dataOf(const QJsonObject &envelope)
{
    return envelope.value(QStringLiteral("data")).toObject();
}

std::optional<QString> LiveMatchEvents::dataMatchId(const QJsonObject &data)
{
    return json_fields::lenientText(data, QStringLiteral("matchId"));
}

std::optional<QString> LiveMatchEvents::gestureOf(const QJsonObject &envelope)
{
    // data.gesture wins; only when it is absent or not a text does the top-level field count.
    if (std::optional<QString> gesture = json_fields::lenientText(dataOf(envelope), QStringLiteral("gesture")))
        return gesture;
    return json_fields::lenientText(envelope, QStringLiteral("gesture"));
}

Subscription LiveMatchEvents::listen(const VantrelWsService &service, QStringList names, std::optional<QString> matchId,
                    std::function<void(const QJsonObject &)> onMessage, MatchIdReader reader)
{
    return service.events().listen(
        [names = std::move(names), matchId = std::move(matchId), onMessage = std::move(onMessage),
         reader = std::move(reader)](const QJsonObject &envelope) {
            // A missing or non-string "event" reads as an empty string, so it passes only if
            // `names` holds an empty name.
            if (!names.contains(envelope.value(QStringLiteral("event")).toString()))
                return;
            if (matchId) {
                const QJsonValue data = envelope.value(QStringLiteral("data"));
                // The reader's optional is compared with the set matchId, so a reader that finds
                // no id never matches.
                if (!data.isObject() || reader(data.toObject()) != matchId)
                    return;
            }
            onMessage(envelope);
        });
}

bool LiveMatchEvents::isAboutOpponent(const QJsonObject &envelope, const QString &matchId, const std::optional<QString> &sessionUserId,
                     const MatchIdReader &reader)
{
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    if (!data.isObject() || !sessionUserId)
        return false;
    const QJsonObject object = data.toObject();
    if (reader(object) != matchId)
        return false;
    const std::optional<QString> player = json_fields::lenientText(object, QStringLiteral("playerId"));
    // A message without a text playerId is never about the opponent.
    return player && *player != *sessionUserId;
}

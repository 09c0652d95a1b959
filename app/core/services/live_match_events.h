#pragma once

#include "app/core/utils/subscription.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class VantrelWsService;

// A live match's messages read straight from the connection's event stream, by name and match id. Handlers
// run inside the service's own delivery, so messages taken by different listeners keep their arrival order.
class LiveMatchEvents {
public:
    // Reads a message's match id from its "data" (an object); none when it has none.
    using MatchIdReader = std::function<std::optional<QString>(const QJsonObject &data)>;
    // A message's "data" object (empty when it has none).
    static QJsonObject dataOf(const QJsonObject &envelope);
    // data.matchId as a text.
    static std::optional<QString> dataMatchId(const QJsonObject &data);
    // The gesture of an opponent's gesture message: data.gesture, else a top-level "gesture"; texts only.
    static std::optional<QString> gestureOf(const QJsonObject &envelope);

    // `onMessage` gets the whole envelope ({"event", "data"}) of each message named in `names` whose "data" is
    // an object and whose match id, read by `reader`, equals `matchId`. Without a match id every message of those
    // names counts, whatever its data.
    [[nodiscard]] static Subscription listen(const VantrelWsService &service, QStringList names,
                                             std::optional<QString> matchId,
                                             std::function<void(const QJsonObject &envelope)> onMessage,
                                             MatchIdReader reader = dataMatchId);

    // Whether a player_reconnecting / player_reconnected message speaks of the opponent in this match: data is
    // an object of the match, names a player, and that player is not the session's user (who must be known).
    static bool isAboutOpponent(const QJsonObject &envelope, const QString &matchId,
                                const std::optional<QString> &sessionUserId, const MatchIdReader &reader = dataMatchId);

    static inline const QString kPlayerReconnecting = QStringLiteral("player_reconnecting");
    static inline const QString kPlayerReconnected = QStringLiteral("player_reconnected");
};

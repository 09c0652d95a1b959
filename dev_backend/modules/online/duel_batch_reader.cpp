/*
 * Turns a client's "ninja:batch_events" data into checked duel events and back into the frame
 * relayed to the opponent. readDuelBatch checks the list's shape and that every event names the
 * same match, then hands each object to readDuelEvent. The first failure refuses the whole batch
 * with a short reason. relayedDuelEvent rebuilds the outgoing object only from fields that were
 * read, so unknown keys in the incoming frame never reach the other player.
 */
#include "dev_backend/modules/online/duel_batch_reader.h"

#include "dev_backend/backend_http.h"

#include <QJsonArray>

#include <cmath>

namespace {

constexpr int kDuelBatchMaxEvents = 50;
// 2^53 is the largest whole number a double holds with every smaller whole number exact.
// Timestamps are capped there because JSON numbers are read as doubles.
constexpr qint64 kDuelBatchLatestStamp = qint64(1) << 53;

std::expected<DuelWireEvent, QString> readDuelEvent(const QJsonObject &object)
{
    DuelWireEvent event;
    event.kind = object.value(QStringLiteral("kind")).toString();
    static const QStringList kinds{QStringLiteral("hit"), QStringLiteral("wrong"), QStringLiteral("miss"),
                                   QStringLiteral("power_up"), QStringLiteral("game_over")};
    if (!kinds.contains(event.kind))
        return std::unexpected(QStringLiteral("unknown kind"));
    // All three counters must pass wholeInRange with the wire's bounds; any one failing refuses
    // the event.
    const auto score = wholeInRange(object.value(QStringLiteral("currentScore")), 0, 999999);
    const auto combo = wholeInRange(object.value(QStringLiteral("currentCombo")), 0, 9999);
    const auto lives = wholeInRange(object.value(QStringLiteral("currentLives")), 0, 3);
    if (!score || !combo || !lives)
        return std::unexpected(QStringLiteral("score, combo or lives missing or out of range"));
    event.currentScore = int(*score);
    event.currentCombo = int(*combo);
    event.currentLives = int(*lives);
    const QJsonValue stamp = object.value(QStringLiteral("timestamp"));
    // A missing timestamp leaves the optional empty, but a timestamp that is present and fails the
    // check refuses the event.
    if (!stamp.isUndefined()) {
        event.timestamp = wholeInRange(stamp, 0, kDuelBatchLatestStamp);
        if (!event.timestamp)
            return std::unexpected(QStringLiteral("timestamp is not a time"));
    }
    if (event.kind == QLatin1String("hit")) {
        // The lower bound of 1 refuses a hit that claims no points; other kinds never read
        // scoreDelta.
        const auto delta = wholeInRange(object.value(QStringLiteral("scoreDelta")), 1, 999999);
        if (!delta)
            return std::unexpected(QStringLiteral("hit without a score delta"));
        event.scoreDelta = int(*delta);
    }
    if (event.kind == QLatin1String("power_up")) {
        // A missing powerUpType reads as an empty string and is refused like any other name.
        const QString type = object.value(QStringLiteral("powerUpType")).toString();
        if (type != QLatin1String("doublePoints") && type != QLatin1String("shield"))
            return std::unexpected(QStringLiteral("unknown power-up"));
        event.powerUpType = type;
    }
    return event;
}

} // namespace

std::expected<DuelBatch, QString> readDuelBatch(const QJsonValue &data)
{
    if (!data.isArray())
        return std::unexpected(QStringLiteral("data is not a list"));
    const QJsonArray list = data.toArray();
    if (list.isEmpty() || list.size() > kDuelBatchMaxEvents)
        return std::unexpected(QStringLiteral("a batch holds 1 to 50 events"));
    DuelBatch batch;
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            return std::unexpected(QStringLiteral("an event is not an object"));
        const QJsonValue matchId = element.toObject().value(QStringLiteral("matchId"));
        // A missing, non-string or empty matchId all refuse the batch.
        if (!matchId.isString() || matchId.toString().isEmpty())
            return std::unexpected(QStringLiteral("an event names no match"));
        // The first event fixes the batch's match. For example, ids "a", "a", "b" are refused at
        // the third event.
        if (batch.events.empty())
            batch.matchId = matchId.toString();
        else if (matchId.toString() != batch.matchId)
            return std::unexpected(QStringLiteral("the events name different matches"));
        auto event = readDuelEvent(element.toObject());
        // Events already read are discarded, so no part of a bad batch is counted.
        if (!event)
            return std::unexpected(event.error());
        batch.events.push_back(std::move(*event));
    }
    return batch;
}

QJsonObject relayedDuelEvent(const QString &matchId, const QString &playerId, const DuelWireEvent &event)
{
    QJsonObject out{{QStringLiteral("matchId"), matchId},
                    {QStringLiteral("playerId"), playerId},
                    {QStringLiteral("kind"), event.kind},
                    {QStringLiteral("currentScore"), event.currentScore},
                    {QStringLiteral("currentCombo"), event.currentCombo},
                    {QStringLiteral("currentLives"), event.currentLives}};
    // Optional fields are written only when set, so a relayed miss carries no scoreDelta or
    // powerUpType.
    if (event.timestamp)
        out.insert(QStringLiteral("timestamp"), *event.timestamp);
    if (event.scoreDelta)
        out.insert(QStringLiteral("scoreDelta"), *event.scoreDelta);
    if (event.powerUpType)
        out.insert(QStringLiteral("powerUpType"), *event.powerUpType);
    return out;
}

/*
 * Value helpers for a race's whole state: status names, a copy with chosen fields replaced, a
 * readable text form, a hash and the JSON form. copyWith, toText, qHash and toJson each list every
 * field by hand. A field added to RaceGameData must be added to each of them: otherwise copyWith
 * resets it to its default, toText and toJson leave it out, and qHash ignores it.
 */
#include "app/features/games/maths_challenge/domain/models/race_game_data.h"

#include "app/features/games/maths_challenge/domain/models/record_text.h"

#include <QHashFunctions>
#include <QJsonArray>

QString raceStatusName(RaceStatus status)
{
    // Every enumerator has its own name, including feedback, which a race never enters.
    switch (status) {
    case RaceStatus::searching:
        return QStringLiteral("searching");
    case RaceStatus::countdown:
        return QStringLiteral("countdown");
    case RaceStatus::playing:
        return QStringLiteral("playing");
    case RaceStatus::feedback:
        return QStringLiteral("feedback");
    case RaceStatus::breather:
        return QStringLiteral("breather");
    case RaceStatus::results:
        return QStringLiteral("results");
    }
    // Reached only by a value outside the enum, which reads as "searching".
    return QStringLiteral("searching");
}

QString raceStatusText(RaceStatus status)
{
    return QStringLiteral("RaceStatus.") + raceStatusName(status);
}

RaceGameData RaceGameData::copyWith(const Changes &c) const
{
    // Aggregate initialisation is positional, so these arguments must follow the struct's
    // declaration order. A reordered field here would swap same-typed values without any compile
    // error. For the optional fields, value_or on the outer optional gives back the inner
    // optional, which may be empty; that is how a change clears a value.
    return RaceGameData{c.status.value_or(status),
                        c.duelId.value_or(duelId),
                        c.currentRound.value_or(currentRound),
                        c.playerPosition.value_or(playerPosition),
                        c.opponentPosition.value_or(opponentPosition),
                        c.matchTimer.value_or(matchTimer),
                        c.roundWinners.value_or(roundWinners),
                        c.currentProblem.value_or(currentProblem),
                        c.selectedAnswer.value_or(selectedAnswer),
                        c.activeHintLevel.value_or(activeHintLevel),
                        c.opponentGesture.value_or(opponentGesture),
                        c.playerGesture.value_or(playerGesture),
                        c.breatherTimer.value_or(breatherTimer),
                        c.countdownTimer.value_or(countdownTimer),
                        c.opponentForfeited.value_or(opponentForfeited),
                        c.playerForfeited.value_or(playerForfeited),
                        c.matchWinnerId.value_or(matchWinnerId),
                        c.isReconnecting.value_or(isReconnecting),
                        c.isOpponentReconnecting.value_or(isOpponentReconnecting),
                        c.connectionLostError.value_or(connectionLostError),
                        c.myPlayerKey.value_or(myPlayerKey),
                        c.startError.value_or(startError),
                        c.opponentName.value_or(opponentName)};
}

QString RaceGameData::toText() const
{
    using namespace record_text;
    // Optional texts print as null through orNull, the problem nests its own record text, and the
    // start error uses its toString().
    const auto number = [](int value) { return QString::number(value); };
    return record(QStringLiteral("RaceGameData"),
                  {QStringLiteral("status: ") + raceStatusText(status),
                   QStringLiteral("duelId: ") + orNull(duelId),
                   QStringLiteral("currentRound: ") + number(currentRound),
                   QStringLiteral("playerPosition: ") + number(playerPosition),
                   QStringLiteral("opponentPosition: ") + number(opponentPosition),
                   QStringLiteral("matchTimer: ") + number(matchTimer),
                   QStringLiteral("roundWinners: ") + list(roundWinners),
                   QStringLiteral("currentProblem: ") +
                       (currentProblem ? currentProblem->toText() : QStringLiteral("null")),
                   QStringLiteral("selectedAnswer: ") + orNull(selectedAnswer),
                   QStringLiteral("activeHintLevel: ") + number(activeHintLevel),
                   QStringLiteral("opponentGesture: ") + orNull(opponentGesture),
                   QStringLiteral("playerGesture: ") + orNull(playerGesture),
                   QStringLiteral("breatherTimer: ") + number(breatherTimer),
                   QStringLiteral("countdownTimer: ") + number(countdownTimer),
                   QStringLiteral("opponentForfeited: ") + boolean(opponentForfeited),
                   QStringLiteral("playerForfeited: ") + boolean(playerForfeited),
                   QStringLiteral("matchWinnerId: ") + orNull(matchWinnerId),
                   QStringLiteral("isReconnecting: ") + boolean(isReconnecting),
                   QStringLiteral("isOpponentReconnecting: ") + boolean(isOpponentReconnecting),
                   QStringLiteral("connectionLostError: ") + boolean(connectionLostError),
                   QStringLiteral("myPlayerKey: ") + orNull(myPlayerKey),
                   QStringLiteral("startError: ") + (startError ? startError->toString() : QStringLiteral("null")),
                   QStringLiteral("opponentName: ") + opponentName});
}

namespace {

// Hashes presence as well as the text, so an absent value and a present empty one hash
// differently, just as operator== tells them apart.
size_t raceOptionalTextHash(const std::optional<QString> &value, size_t seed)
{
    return qHashMulti(seed, value.has_value(), value.value_or(QString()));
}

} // namespace

size_t qHash(const RaceGameData &d, size_t seed)
{
    // The problem adds both a presence flag and its own hash, with 0 standing in for an absent
    // problem, so an absent problem and a present one rarely collide.
    seed = qHashMulti(seed, static_cast<int>(d.status), d.currentRound, d.playerPosition, d.opponentPosition,
                      d.matchTimer, d.roundWinners, d.currentProblem.has_value(),
                      d.currentProblem ? qHash(*d.currentProblem) : 0, d.activeHintLevel, d.breatherTimer,
                      d.countdownTimer);
    // The six optional texts are chained through the seed in this fixed order, so their order is
    // part of the hash.
    for (const auto *text : {&d.duelId, &d.selectedAnswer, &d.opponentGesture, &d.playerGesture, &d.matchWinnerId,
                             &d.myPlayerKey})
        seed = raceOptionalTextHash(*text, seed);
    // startError contributes its index(), or -1 when absent; opponentName goes in as plain text.
    return qHashMulti(seed, d.opponentForfeited, d.playerForfeited, d.isReconnecting, d.isOpponentReconnecting,
                      d.connectionLostError, d.startError ? d.startError->index() : -1, d.opponentName);
}

QJsonObject toJson(const RaceGameData &d)
{
    // A local orNull that gives JSON null for an absent value, unlike record_text's orNull, which
    // toText uses for the printed "null".
    const auto orNull = [](const std::optional<QString> &value) {
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    // status is written by bare name, such as "playing", not the prefixed form toText uses.
    // currentProblem nests as its own toJson object, and startError is written as its name().
    return QJsonObject{
        {QStringLiteral("status"), raceStatusName(d.status)},
        {QStringLiteral("duelId"), orNull(d.duelId)},
        {QStringLiteral("currentRound"), d.currentRound},
        {QStringLiteral("playerPosition"), d.playerPosition},
        {QStringLiteral("opponentPosition"), d.opponentPosition},
        {QStringLiteral("matchTimer"), d.matchTimer},
        {QStringLiteral("roundWinners"), QJsonArray::fromStringList(d.roundWinners)},
        {QStringLiteral("currentProblem"),
         d.currentProblem ? QJsonValue(toJson(*d.currentProblem)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("selectedAnswer"), orNull(d.selectedAnswer)},
        {QStringLiteral("activeHintLevel"), d.activeHintLevel},
        {QStringLiteral("opponentGesture"), orNull(d.opponentGesture)},
        {QStringLiteral("playerGesture"), orNull(d.playerGesture)},
        {QStringLiteral("breatherTimer"), d.breatherTimer},
        {QStringLiteral("countdownTimer"), d.countdownTimer},
        {QStringLiteral("opponentForfeited"), d.opponentForfeited},
        {QStringLiteral("playerForfeited"), d.playerForfeited},
        {QStringLiteral("matchWinnerId"), orNull(d.matchWinnerId)},
        {QStringLiteral("isReconnecting"), d.isReconnecting},
        {QStringLiteral("isOpponentReconnecting"), d.isOpponentReconnecting},
        {QStringLiteral("connectionLostError"), d.connectionLostError},
        {QStringLiteral("myPlayerKey"), orNull(d.myPlayerKey)},
        {QStringLiteral("startError"), d.startError ? QJsonValue(d.startError->name()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("opponentName"), d.opponentName}};
}

/*
 * Turns the server's resume and start messages into plain values, and applies a resume to the
 * race. readRaceResumeSnapshot settles the local key first, because both the history labels and
 * the position lookup depend on it. resumedRace then lays the snapshot over the race as it stood
 * before the reconnect, and readRaceStart reads the start handshake. Fields are read through
 * json_fields, whose defaults decide what an absent field becomes.
 */
#include "app/features/games/maths_challenge/domain/services/race_resume_snapshot.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/json_fields.h"
#include "app/features/games/maths_challenge/domain/models/round_outcome.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// The text form of a history entry: a text as it is, anything else as its JSON.
QString resumeSnapshotEntryText(const QJsonValue &entry)
{
    // Numbers print through QString::number, so an entry 2 becomes "2" and can match a local key
    // "2"; arrays and objects become compact JSON text.
    if (entry.isString())
        return entry.toString();
    if (entry.isNull() || entry.isUndefined())
        return QStringLiteral("null");
    if (entry.isBool())
        return entry.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (entry.isDouble())
        return QString::number(entry.toDouble());
    const QJsonDocument document = entry.isArray() ? QJsonDocument(entry.toArray()) : QJsonDocument(entry.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

} // namespace

QString raceHistoryLabel(const QString &entry, const QString &localKey)
{
    if (entry == QLatin1String("tie") || entry == QLatin1String("DRAW"))
        return roundOutcomeLabel(RoundOutcome::tie);
    if (entry == localKey)
        return roundOutcomeLabel(RoundOutcome::you);
    return roundOutcomeLabel(RoundOutcome::opponent);
}

RaceResumeSnapshot readRaceResumeSnapshot(const QJsonObject &data, const std::optional<QString> &storedKey)
{
    RaceResumeSnapshot snapshot;
    snapshot.localKey =
        json_fields::optionalText(data, QStringLiteral("myKey")).value_or(storedKey.value_or(QStringLiteral("p1")));
    // Any key other than "p1" gets "p1" as the opponent's key; with "p2" that is the usual
    // pairing.
    const QString opponentKey = snapshot.localKey == QLatin1String("p1") ? QStringLiteral("p2") : QStringLiteral("p1");

    const QJsonValue history = data.value(QStringLiteral("roundWinnersHistory"));
    // An absent or null history leaves roundWinners empty; any other value that is not a list
    // throws JsonTypeException before the later fields are read.
    if (!history.isUndefined() && !history.isNull()) {
        if (!history.isArray())
            throw JsonTypeException(QStringLiteral("roundWinnersHistory is not a list"));
        for (const QJsonValue &entry : history.toArray())
            snapshot.roundWinners << raceHistoryLabel(resumeSnapshotEntryText(entry), snapshot.localKey);
    }
    snapshot.phase = json_fields::optionalText(data, QStringLiteral("phase"));
    if (const auto round = json_fields::optionalInteger(data, QStringLiteral("currentRound")))
        snapshot.currentRound = json_fields::fittedInt(*round, QStringLiteral("currentRound"));
    // Rounded up to whole seconds: 1500 ms gives 2, 3000 gives 3, and an absent field gives 0.
    const qint64 remainingMs = json_fields::integer(data, QStringLiteral("roundTimeRemainingMs"), 0);
    snapshot.matchTimer = json_fields::fittedInt(static_cast<qint64>(std::ceil(static_cast<double>(remainingMs) / 1000.0)),
                                                 QStringLiteral("roundTimeRemainingMs"));
    // Positions are looked up under the local and opponent keys, so a missing key leaves that
    // side's position unset, and the race keeps its old value.
    if (const auto positions = json_fields::optionalObject(data, QStringLiteral("playerPositions"))) {
        if (const auto mine = json_fields::optionalInteger(*positions, snapshot.localKey))
            snapshot.playerPosition = json_fields::fittedInt(*mine, snapshot.localKey);
        if (const auto theirs = json_fields::optionalInteger(*positions, opponentKey))
            snapshot.opponentPosition = json_fields::fittedInt(*theirs, opponentKey);
    }
    if (const auto problem = json_fields::optionalObject(data, QStringLiteral("currentProblem")))
        snapshot.currentProblem = mathProblemFromJson(*problem);
    return snapshot;
}

RaceGameData resumedRace(RaceGameData race, const RaceResumeSnapshot &snapshot)
{
    // Rounds and problem come from the snapshot, and reconnecting ends whatever the phase; the
    // status changes only below.
    race = race.copyWith({.roundWinners = snapshot.roundWinners,
                          .currentProblem = snapshot.currentProblem,
                          .selectedAnswer = std::optional<QString>{},
                          .isReconnecting = false});
    // "in_round" restarts the 3-second countdown, the two between-round phases resume play, and
    // any other or absent phase leaves the status as it was.
    if (snapshot.phase == QStringLiteral("in_round"))
        race = race.copyWith({.status = RaceStatus::countdown, .countdownTimer = 3});
    else if (snapshot.phase == QStringLiteral("round_results") || snapshot.phase == QStringLiteral("breather"))
        race = race.copyWith({.status = RaceStatus::playing});
    race.currentRound = snapshot.currentRound.value_or(race.currentRound);
    // The clock is always overwritten, so a snapshot without roundTimeRemainingMs sets it to 0;
    // the round and positions keep the race's values when absent.
    race.matchTimer = snapshot.matchTimer;
    race.playerPosition = snapshot.playerPosition.value_or(race.playerPosition);
    race.opponentPosition = snapshot.opponentPosition.value_or(race.opponentPosition);
    return race;
}

RaceStart readRaceStart(const QJsonObject &payload, const QString &askedId)
{
    RaceStart start;
    const std::optional<QString> startedId = json_fields::optionalText(payload, QStringLiteral("matchId"));
    // The asked-for id is used only as the default for duelId, when matchId is missing.
    start.raceId = startedId ? *startedId : json_fields::text(payload, QStringLiteral("duelId"), askedId);
    start.playerKey = json_fields::optionalText(payload, QStringLiteral("myKey"));
    if (const auto problem = json_fields::optionalObject(payload, QStringLiteral("initialProblem")))
        start.initialProblem = mathProblemFromJson(*problem);
    start.opponentName = json_fields::text(payload, QStringLiteral("opponentName"), QStringLiteral("Opponent"));
    return start;
}

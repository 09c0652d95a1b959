/*
 * Merges server JSON for a duel into the tallies this side already holds. The resume reader
 * overlays selfTally and opponentTally figure by figure. The results reader replaces score, hits
 * and misses from whichever of p1 or p2 names the tally's player. A figure the server leaves out
 * keeps the held value, and a side with no held tally stays empty whatever the server sends.
 */
#include "app/features/games/raduza_dired/data/duel_server_tallies.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/json_fields.h"

namespace {

// An absent figure keeps the held value; a present one is made an int through
// json_fields::clampedInt.
int duelTallyInteger(const std::optional<qint64> &value, int current)
{
    if (!value)
        return current;
    return json_fields::clampedInt(*value);
}

PlayerGameState resumedTally(const PlayerGameState &tally, const std::optional<QJsonObject> &snapshot)
{
    // No snapshot object for this side leaves the tally untouched.
    if (!snapshot)
        return tally;
    const QJsonObject &s = *snapshot;
    auto figure = [&s](const char *key, int current) {
        return duelTallyInteger(json_fields::optionalInteger(s, QLatin1String(key)), current);
    };
    // Combo and lives are taken only on resume; the results path below leaves them as held.
    return tally.copyWith({.score = figure("score", tally.score),
                           .comboMultiplier = figure("combo", tally.comboMultiplier),
                           .livesRemaining = figure("lives", tally.livesRemaining),
                           .totalHits = figure("hits", tally.totalHits),
                           .totalMisses = figure("misses", tally.totalMisses)});
}

PlayerGameState finalTally(const PlayerGameState &tally, const QJsonObject &data)
{
    // p1 is tried before p2, so if both name the same player the p1 line wins; a tally named by
    // neither is returned unchanged.
    for (const QString &key : {QStringLiteral("p1"), QStringLiteral("p2")}) {
        const QJsonValue line = data.value(key);
        const QJsonObject o = line.toObject();
        if (!line.isObject() || json_fields::lenientText(o, QStringLiteral("userId")) != tally.playerId)
            continue;
        auto figure = [&o](const char *key, int current) {
            // Uses the truncating reader, unlike the resume path, so a result figure of 12.7
            // becomes 12.
            return duelTallyInteger(json_fields::optionalTruncatedInteger(o, QLatin1String(key)), current);
        };
        return tally.copyWith({.score = figure("score", tally.score),
                               .totalHits = figure("hits", tally.totalHits),
                               .totalMisses = figure("misses", tally.totalMisses)});
    }
    return tally;
}

} // namespace

DuelResumeSnapshot readDuelResumeSnapshot(const QJsonObject &data, const std::optional<PlayerGameState> &local,
                                          const std::optional<PlayerGameState> &opponent)
{
    const QJsonValue seconds = data.value(QStringLiteral("secondsRemaining"));
    // Checked before any tally is read, so a string here throws without producing a partial
    // snapshot; absent and null both pass and leave serverSeconds empty.
    if (!seconds.isUndefined() && !seconds.isNull() && !seconds.isDouble())
        throw JsonTypeException(QStringLiteral("secondsRemaining is not a number"));
    const auto selfTally = json_fields::optionalObject(data, QStringLiteral("selfTally"));
    const auto opponentTally = json_fields::optionalObject(data, QStringLiteral("opponentTally"));
    DuelResumeSnapshot snapshot;
    if (local)
        snapshot.local = resumedTally(*local, selfTally);
    if (opponent)
        snapshot.opponent = resumedTally(*opponent, opponentTally);
    if (seconds.isDouble())
        snapshot.serverSeconds = seconds.toDouble();
    return snapshot;
}

DuelResults readDuelResults(const QJsonObject &data, const std::optional<PlayerGameState> &local,
                            const std::optional<PlayerGameState> &opponent)
{
    DuelResults results{
        .winnerId = json_fields::lenientText(data, QStringLiteral("winnerId")), .local = local, .opponent = opponent};
    if (local)
        results.local = finalTally(*local, data);
    if (opponent)
        results.opponent = finalTally(*opponent, data);
    return results;
}

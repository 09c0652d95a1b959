/*
 * Reads route arguments: the query for flags, names and numbers given as text, the extra map for
 * typed values. Each extra reader checks the QVariant's exact meta type and treats a missing key
 * or any other type as absent, so callers pick defaults with value_or or fall back to a redirect
 * or the not-found page.
 */
#include "app/shell/routing/route_arguments.h"

#include "app/core/utils/json_fields.h"

#include <QStringList>

namespace {

// Accepts an int as is; a qlonglong goes through json_fields::intIfFits. Any other type, a double
// included, gives none.
std::optional<int> extraInt(const QVariantMap &extra, const QString &key)
{
    const QVariant value = extra.value(key);
    const int type = value.metaType().id();
    if (type == QMetaType::Int)
        return value.toInt();
    if (type == QMetaType::LongLong) {
        return json_fields::intIfFits(value.toLongLong());
    }
    return std::nullopt;
}

// Seeds are 64-bit: any integer type of the extra, kept whole.
std::optional<qint64> extraInt64(const QVariantMap &extra, const QString &key)
{
    const QVariant value = extra.value(key);
    const int type = value.metaType().id();
    if (type == QMetaType::Int || type == QMetaType::LongLong)
        return value.toLongLong();
    return std::nullopt;
}

std::optional<QString> extraText(const QVariantMap &extra, const QString &key)
{
    const QVariant value = extra.value(key);
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    return std::nullopt;
}

// Matches the stored meta type exactly, with no conversion: an int stored under "topic" gives none
// rather than a QuestionTopic.
template <typename T>
std::optional<T> extraOf(const QVariantMap &extra, const QString &key)
{
    const QVariant value = extra.value(key);
    if (value.metaType() == QMetaType::fromType<T>())
        return value.value<T>();
    return std::nullopt;
}

// Tells an absent item from an empty value: "?level=" gives an empty string, no level item gives
// none. Values come back fully percent-decoded.
std::optional<QString> queryValue(const RouteMatch &match, const QString &key)
{
    if (!match.query.hasQueryItem(key))
        return std::nullopt;
    return match.query.queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

namespace route_args {

RegisterAvatarArgs registerAvatar(const RouteMatch &match)
{
    return {queryValue(match, QStringLiteral("isEditing")) == QStringLiteral("true")};
}

GlobalPlayersArgs globalPlayers(const RouteMatch &match)
{
    return {queryValue(match, QStringLiteral("gameType"))};
}

NinjaSoloArgs ninjaSolo(const RouteMatch &match)
{
    const QString name = queryValue(match, QStringLiteral("difficulty")).value_or(QString());
    // Compares the query text with gameDifficultyName of easy, medium and hard in turn; an absent
    // value becomes an empty string, matches none and falls through to medium.
    for (GameDifficulty d : {GameDifficulty::easy, GameDifficulty::medium, GameDifficulty::hard}) {
        if (gameDifficultyName(d) == name)
            return {d};
    }
    return {GameDifficulty::medium};
}

std::optional<MatchArgs> match(const RouteMatch &m)
{
    const std::optional<QString> matchId = extraText(m.extra, QStringLiteral("matchId"));
    if (!matchId)
        return std::nullopt;
    // Only the match id is required; the seed and the opponent name stay empty optionals when
    // absent or of the wrong type.
    return MatchArgs{extraInt64(m.extra, QStringLiteral("seed")), *matchId, extraText(m.extra, QStringLiteral("opponentName"))};
}

ZunoPlayArgs zunoPlay(const RouteMatch &match)
{
    bool ok = false;
    // The level is 1 when the text does not parse: "abc" or a missing item fails toInt, while "0"
    // parses and gives level 0.
    const int level = queryValue(match, QStringLiteral("level")).value_or(QString()).toInt(&ok);
    return {ok ? level : 1};
}

MathsSoloArgs mathsSolo(const RouteMatch &match)
{
    return {extraInt(match.extra, QStringLiteral("difficultyStep")).value_or(2),
            extraOf<QuestionTopic>(match.extra, QStringLiteral("topic")).value_or(QuestionTopic::arithmetic)};
}

std::optional<WaitingRoomArgs> waitingRoom(const RouteMatch &match)
{
    const std::optional<GlobalPlayer> opponent = extraOf<GlobalPlayer>(match.extra, QStringLiteral("opponent"));
    if (!opponent)
        return std::nullopt;
    return WaitingRoomArgs{*opponent, extraOf<QDateTime>(match.extra, QStringLiteral("startTime")),
                           extraText(match.extra, QStringLiteral("challengeId"))};
}

std::optional<MatchFoundArgs> matchFound(const RouteMatch &match)
{
    const std::optional<GlobalPlayer> opponent = extraOf<GlobalPlayer>(match.extra, QStringLiteral("opponent"));
    if (!opponent)
        return std::nullopt;
    // Only the opponent is required; a missing or non-text game type becomes "speed_race".
    return MatchFoundArgs{*opponent, extraText(match.extra, QStringLiteral("gameType")).value_or(QStringLiteral("speed_race")),
                          extraInt64(match.extra, QStringLiteral("seed")), extraText(match.extra, QStringLiteral("matchId"))};
}

} // namespace route_args

/*
 * Checks four readers of server replies: the global player list, challenge ids and paths, the text
 * shown for a failed challenge, and the match seed. Every test is table-driven. It builds an array
 * of cases that pairs raw input with the expected result, then loops over it with EXPECT_EQ and
 * streams the case's label or input into the failure message, so one run reports every mismatching
 * case. The helpers below turn JSON text into the value the reader takes and turn a thrown error
 * into an empty optional.
 */
#include "app/core/domain/multiplayer/match_seed.h"
#include "app/features/global_players/data/datasources/challenges_remote_data_source.h"
#include "app/features/global_players/data/repositories/global_players_repository_impl.h"
#include "app/features/global_players/domain/services/challenge_error_text.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Returns the document's top-level object as a QJsonValue. If the text does not parse to an
// object, Qt's QJsonDocument::object() gives an empty object, so such input reaches the reader as
// {} rather than as null.
QJsonValue parsed(const char *json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

std::optional<QList<GlobalPlayer>> playersOf(const char *json)
{
    // Any exception from readPlayers becomes nullopt. In the table, nullopt therefore means the
    // whole reply was rejected, which is distinct from an empty QList.
    try {
        return GlobalPlayersRepositoryImpl::readPlayers(parsed(json));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

TEST(GlobalPlayerReader, ReadsEachReplyShapeOrFailsTheWholeList)
{
    // The expected player for the well-formed rows. The cases below expect a missing or null
    // isOnline to read as true, while only an explicit false gives an offline player.
    const GlobalPlayer ana{QStringLiteral("p1"), QStringLiteral("Ana"), 1520, QStringLiteral("avatar_04"), true};
    const struct {
        const char *what;
        const char *json;
        std::optional<QList<GlobalPlayer>> expected;
    } cases[] = {
        {"no isOnline", R"({"players":[{"id":"p1","name":"Ana","xp":1520,"avatarKey":"avatar_04"}]})", QList{ana}},
        {"null isOnline", R"({"players":[{"id":"p1","name":"Ana","xp":1520,"avatarKey":"avatar_04","isOnline":null}]})", QList{ana}},
        {"offline", R"({"players":[{"id":"p1","name":"Ana","xp":1520,"avatarKey":"avatar_04","isOnline":false}]})",
         QList{GlobalPlayer{ana.id, ana.name, ana.xp, ana.avatarKey, false}}},
        {"fractional xp is truncated", R"({"players":[{"id":"p1","name":"Ana","xp":1520.9,"avatarKey":"avatar_04"}]})", QList{ana}},
        {"xp beyond 2^53", R"({"players":[{"id":"p1","name":"Ana","xp":1e300,"avatarKey":"avatar_04"}]})", std::nullopt},
        {"no avatarKey", R"({"players":[{"id":"p1","name":"Ana","xp":1520}]})", std::nullopt},
        {"a non-object element", R"({"players":[{"id":"p1","name":"Ana","xp":1520,"avatarKey":"avatar_04"}, 3]})", std::nullopt},
        {"players not an array", R"({"players":{}})", std::nullopt},
        {"null players", R"({"players":null})", QList<GlobalPlayer>{}},
        {"missing players", R"({})", QList<GlobalPlayer>{}},
    };
    // One bad element, such as the trailing 3, or an xp of 1e300 rejects the entire list, not just
    // that row. A null or missing "players" gives an empty list, but "players":{} is rejected.
    for (const auto &c : cases)
        EXPECT_EQ(playersOf(c.json), c.expected) << c.what;
    // A top-level array is not an object with an absent "players" key, so it must throw instead of
    // giving an empty list.
    EXPECT_THROW(GlobalPlayersRepositoryImpl::readPlayers(QJsonArray()), std::exception);

    EXPECT_EQ(ana.toString(), QStringLiteral("GlobalPlayer(id: p1, name: Ana, xp: 1520, avatarKey: avatar_04, isOnline: true)"));
    // A player written with toJson and read back with globalPlayerFromJson must compare equal,
    // including isOnline.
    EXPECT_EQ(globalPlayerFromJson(toJson(ana)), ana);
}

// challengeIdOf prefers "challengeId" and falls back to "id" when challengeId is null or absent.
// It gives an empty string when neither holds a value, as in the last two rows.
TEST(ChallengeReplies, IdsAndPathsOfChallenges)
{
    const struct {
        const char *json;
        const char *id;
    } replies[] = {
        {R"({"challengeId":"c1","id":"x"})", "c1"},
        {R"({"challengeId":null,"id":"c2"})", "c2"},
        {R"({"id":"c3"})", "c3"},
        {R"({"challengeId":null,"id":null})", ""},
        {R"({})", ""},
    };
    for (const auto &r : replies)
        EXPECT_EQ(ChallengesRemoteDataSource::challengeIdOf(parsed(r.json)), QString::fromLatin1(r.id)) << r.json;

    // A peer's id is one segment: an empty one names no challenge at all.
    EXPECT_EQ(ChallengesRemoteDataSource::challengePath(QString(), QStringLiteral("/cancel")), std::nullopt);
    // A normal id is placed between "/challenges/" and the given suffix.
    EXPECT_EQ(ChallengesRemoteDataSource::challengePath(QStringLiteral("c1"), QStringLiteral("/cancel")),
              QStringLiteral("/challenges/c1/cancel"));
    // Percent-encoding turns "/" and "?" into %2F and %3F. A crafted id therefore stays one path
    // segment and cannot climb with ".." or start a query.
    EXPECT_EQ(ChallengesRemoteDataSource::challengePath(QStringLiteral("../a/b?x"), QStringLiteral("/respond")),
              QStringLiteral("/challenges/..%2Fa%2Fb%3Fx/respond"));
}

// The reply code picks the text before the status does: FORBIDDEN with 429 gives the account text,
// not the rate-limit text. The target flag only changes the USER_IS_IN_MATCH wording. Rate-limit
// codes give the speedster text with or without a status, and an unknown code gets it only with
// 429. INTERNAL_ERROR with 500, or no code at all, gives no text.
TEST(ChallengeErrorText, ChoosesTheTextByCodeTargetAndStatus)
{
    const QString speedster =
        QStringLiteral("Whoa there, speedster! You just challenged this player. Give them a minute to catch their breath!");
    const struct {
        std::optional<QString> code;
        bool target;
        std::optional<int> status;
        std::optional<QString> text;
    } cases[] = {
        {QStringLiteral("USER_IS_OFFLINE"), false, 409, QStringLiteral("Ana is offline right now.")},
        {QStringLiteral("PLAYER_OFFLINE"), false, 409, QStringLiteral("Ana is offline right now.")},
        {QStringLiteral("USER_IS_IN_MATCH"), true, 409, QStringLiteral("Ana is already in a match. Try again soon.")},
        {QStringLiteral("USER_IS_IN_MATCH"), false, 409, QStringLiteral("You're already in a match.")},
        {QStringLiteral("FORBIDDEN"), false, 429, QStringLiteral("Multiplayer isn't available for this account.")},
        {QStringLiteral("CHALLENGE_NOT_ALLOWED"), false, 403, QStringLiteral("You can only play classmates.")},
        {QStringLiteral("MULTIPLAYER_DISABLED"), false, 403, QStringLiteral("Your school has paused games for now.")},
        {QStringLiteral("ALGEBRA_NOT_AVAILABLE"), false, 403,
         QStringLiteral("Algebra races are for Challenger and Master players. Try an Arithmetic race.")},
        {QStringLiteral("CHALLENGE_RATE_LIMITED"), false, 429, speedster},
        {QStringLiteral("RATE_LIMITED"), false, std::nullopt, speedster},
        {QStringLiteral("SOMETHING_ELSE"), false, 429, speedster},
        {QStringLiteral("INTERNAL_ERROR"), false, 500, std::nullopt},
        {std::nullopt, false, std::nullopt, std::nullopt},
    };
    // A row without a code is labelled "none" in the failure message.
    for (const auto &c : cases)
        EXPECT_EQ(challengeErrorText(c.code, c.target, QStringLiteral("Ana"), c.status), c.text) << c.code.value_or("none").toStdString();
}

// matchSeed accepts plain digit strings and whole-number doubles. It rejects fractions, non-digit
// or empty text, a leading space, values beyond 64 bits, booleans and null. 9007199254740993 is
// 2^53 + 1, which a double cannot hold, so the three rows with it require that a digit string, a
// QJsonValue built from qint64 and a number parsed from JSON text all keep it exact.
TEST(MatchSeed, ReadsWholeNumbersAndDigitTextsIn64Bits)
{
    const struct {
        QJsonValue value;
        std::optional<qint64> seed;
    } cases[] = {
        {QStringLiteral("123"), 123},
        {12.5, std::nullopt},
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("12a"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral(" 12"), std::nullopt},
        {double(qint64(1) << 40), qint64(1) << 40},
        {QStringLiteral("9007199254740993"), qint64(9007199254740993)},
        {QJsonValue(qint64(9007199254740993)), qint64(9007199254740993)},
        {QJsonDocument::fromJson("[9007199254740993]").array().first(), qint64(9007199254740993)},
        {QStringLiteral("99999999999999999999"), std::nullopt},
        {1e300, std::nullopt},
        {true, std::nullopt},
        {QJsonValue(), std::nullopt},
    };
    // The value is wrapped in an array for the message, because a QJsonDocument cannot hold a bare
    // scalar.
    for (const auto &c : cases)
        EXPECT_EQ(matchSeed(c.value), c.seed) << QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString();
}

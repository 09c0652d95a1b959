/*
 * Wraps the challenge endpoints of the REST API: it builds request bodies and paths, awaits
 * APIClient, and reads ids or lists out of the replies. Request and reply errors reach the caller
 * unchanged. An empty challenge id is refused before any request is sent.
 */
#include "app/features/global_players/data/datasources/challenges_remote_data_source.h"

#include "app/core/api/api_client.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/json_fields.h"

#include <QJsonArray>
#include <QUrl>

QString ChallengesRemoteDataSource::challengeIdOf(const QJsonValue &reply)
{
    // A reply that is not a JSON object reads as an empty object, so the result is then "".
    const QJsonObject object = reply.toObject();
    if (std::optional<QString> id = json_fields::lenientText(object, QStringLiteral("challengeId")))
        return *id;
    return json_fields::lenientText(object, QStringLiteral("id"), QString());
}

std::optional<QString> ChallengesRemoteDataSource::challengePath(const QString &challengeId, const QString &suffix)
{
    if (challengeId.isEmpty())
        return std::nullopt;
    // A peer's id is one path segment whatever it holds: "/", "?" or ".." cannot reach another route.
    return QStringLiteral("/challenges/") + QString::fromLatin1(QUrl::toPercentEncoding(challengeId)) + suffix;
}

QCoro::Task<QString> ChallengesRemoteDataSource::sendChallengeRequest(QString targetId, QString gameType, QuestionTopic topic)
{
    QJsonObject body{{QStringLiteral("targetId"), targetId}, {QStringLiteral("gameType"), gameType}};
    // Only algebra adds a topic field; every other topic sends just the target and the game type.
    if (topic == QuestionTopic::algebra)
        body.insert(QStringLiteral("topic"), QStringLiteral("algebra"));
    QCoro::Task<QJsonValue> request = api_->post(QStringLiteral("/challenges/request"), body);
    const QJsonValue reply = co_await std::move(request);
    co_return challengeIdOf(reply);
}

QCoro::Task<void> ChallengesRemoteDataSource::respondToChallenge(QString challengeId, bool accept)
{
    const std::optional<QString> path = challengePath(challengeId, QStringLiteral("/respond"));
    // Throws before any network call when the id is empty.
    if (!path)
        throw FormatException(QStringLiteral("challenge: no id to answer"));
    const QJsonObject body{{QStringLiteral("action"), accept ? QStringLiteral("accept") : QStringLiteral("decline")}};
    QCoro::Task<QJsonValue> request = api_->post(*path, body);
    // The reply body is not read; completing without an exception counts as success.
    co_await std::move(request);
}

QCoro::Task<QList<QJsonValue>> ChallengesRemoteDataSource::getIncomingChallenges()
{
    QCoro::Task<QJsonValue> request = api_->get(QStringLiteral("/challenges/incoming"));
    const QJsonValue reply = co_await std::move(request);
    const QString record = QStringLiteral("incoming challenges");
    const QJsonObject object = json_fields::replyObject(reply, record);
    const QJsonArray array = json_fields::asFormatFailure(record, [&object] {
        // A missing challenges field reads as an empty array, so the result is an empty list.
        return json_fields::optionalArray(object, QStringLiteral("challenges")).value_or(QJsonArray());
    });
    co_return QList<QJsonValue>(array.begin(), array.end());
}

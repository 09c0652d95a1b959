#include "app/features/global_players/data/repositories/global_players_repository_impl.h"

#include "app/core/api/api_client.h"
#include "app/core/exceptions/api_exception.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/json_fields.h"
#include "app/features/global_players/data/datasources/challenges_remote_data_source.h"

#include <QJsonArray>

QList<GlobalPlayer> GlobalPlayersRepositoryImpl::readPlayers(const QJsonValue &body)
{
    const QString record = QStringLiteral("online players");
    const QJsonObject object = json_fields::replyObject(body, record);
    const QJsonArray players = json_fields::asFormatFailure(record, [&object] {
        return json_fields::optionalArray(object, QStringLiteral("players")).value_or(QJsonArray());
    });
    QList<GlobalPlayer> list;
    for (const QJsonValue &element : players) {
        const QJsonObject player =
            json_fields::asFormatFailure(record, [&element] { return json_fields::objectOf(element, QStringLiteral("an element")); });
        list << globalPlayerFromJson(player);
    }
    return list;
}

QCoro::Task<Result<QList<GlobalPlayer>>> GlobalPlayersRepositoryImpl::getOnlinePlayers()
{
    QJsonValue body;
    try {
        QCoro::Task<QJsonValue> request = api_->get(QStringLiteral("/players/online"));
        body = co_await std::move(request);
    } catch (const HttpClientException &error) {
        AppLogger::w(QStringLiteral("Offline or Error: Could not load global players - ") + error.toString());
        if (!error.response())
            co_return std::unexpected(Failure::network(QStringLiteral("Network error: Could not load global players.")));
        co_return std::unexpected(ApiException::fromDioError(error));
    } catch (...) {
        AppLogger::e(QStringLiteral("Error fetching global players"), exceptionText(std::current_exception()));
        co_return std::unexpected(Failure::server(QStringLiteral("An unexpected error occurred.")));
    }
    try {
        co_return readPlayers(body);
    } catch (...) {
        AppLogger::e(QStringLiteral("Error fetching global players"), exceptionText(std::current_exception()));
        co_return std::unexpected(Failure::server(QStringLiteral("An unexpected error occurred.")));
    }
}

QCoro::Task<VoidResult> GlobalPlayersRepositoryImpl::cancelChallenge(QString challengeId)
{
    const std::optional<QString> path = ChallengesRemoteDataSource::challengePath(challengeId, QStringLiteral("/cancel"));
    if (!path)
        co_return std::unexpected(Failure::server(QStringLiteral("An unexpected error occurred.")));
    try {
        QCoro::Task<QJsonValue> request = api_->post(*path);
        co_await std::move(request);
    } catch (const HttpClientException &) {
        co_return std::unexpected(Failure::network(QStringLiteral("Network error: Could not cancel challenge.")));
    } catch (...) {
        co_return std::unexpected(Failure::server(QStringLiteral("An unexpected error occurred.")));
    }
    co_return VoidResult{};
}

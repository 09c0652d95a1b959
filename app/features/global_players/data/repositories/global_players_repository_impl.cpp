/*
 * Implements the online-players and challenge operations of the global-players repository, turning
 * outcomes into a Result instead of letting exceptions escape. getOnlinePlayers fetches and parses
 * the player list. sendChallenge delegates to ChallengesRemoteDataSource and maps any exception
 * through sendFailure. cancelChallenge posts to the cancel path itself. HTTP exceptions become
 * network or API failures, and other errors become failures with fixed or exception-derived text.
 */
#include "app/features/global_players/data/repositories/global_players_repository_impl.h"

#include "app/core/api/api_client.h"
#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/api_exception.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/json_fields.h"
#include "app/features/global_players/domain/services/challenge_error_text.h"

#include <QJsonArray>

// Reads the "players" array from the reply, and each element must be an object before
// globalPlayerFromJson maps it. A missing array gives an empty list.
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
    // The fetch and the parse sit in separate try blocks; a parse error is logged and reported as
    // an unexpected server error.
    try {
        QCoro::Task<QJsonValue> request = api_->get(QStringLiteral("/players/online"));
        body = co_await std::move(request);
    } catch (const HttpClientException &error) {
        AppLogger::w(QStringLiteral("Offline or Error: Could not load global players - ") + error.toString());
        // An HTTP exception with no response is reported as a network failure; with a response,
        // ApiException::fromDioError builds the failure from it.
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

// Rethrows the stored exception to choose the failure by its type, trying the clauses in order.
// For HTTP errors it uses the challenge text for the target's name when challengeErrorFromDio
// gives one, plus the API error code when the body parses. Other exceptions use their own text,
// and empty text falls back to the generic send message.
Failure GlobalPlayersRepositoryImpl::sendFailure(const std::exception_ptr &error, const QString &targetName)
{
    const QString fallback = QStringLiteral("Failed to send challenge. Please try again.");
    try {
        std::rethrow_exception(error);
    } catch (const HttpClientException &e) {
        const std::optional<ApiError> body = ApiError::fromDio(e);
        return Failure::api(challengeErrorFromDio(e, targetName).value_or(fallback),
                            body ? std::optional<QString>(body->code) : std::nullopt);
    } catch (const AppException &e) {
        return Failure::server(e.toString().isEmpty() ? fallback : e.toString());
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        return Failure::server(text.isEmpty() ? fallback : text);
    } catch (...) {
        return Failure::server(fallback);
    }
}

QCoro::Task<Result<QString>> GlobalPlayersRepositoryImpl::sendChallenge(GlobalPlayer target, QString gameType,
                                                                        QuestionTopic topic)
{
    // Any exception from the request is stored here, then logged at debug level and mapped after
    // the try.
    std::exception_ptr failure;
    try {
        QCoro::Task<QString> send = challenges_.sendChallengeRequest(target.id, gameType, topic);
        QString challengeId = co_await std::move(send);
        // A reply with neither id field still succeeds, with an empty id.
        co_return challengeId;
    } catch (...) {
        failure = std::current_exception();
    }
    AppLogger::d(QStringLiteral("Failed to send challenge: ") + exceptionText(failure));
    co_return std::unexpected(sendFailure(failure, target.name));
}

QCoro::Task<VoidResult> GlobalPlayersRepositoryImpl::cancelChallenge(QString challengeId)
{
    const std::optional<QString> path = ChallengesRemoteDataSource::challengePath(challengeId, QStringLiteral("/cancel"));
    // An empty id fails without any request being sent.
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

/*
 * Fetches the global leaderboard and keeps the last good reply in preferences as compact JSON,
 * falling back to it when the HTTP request fails. A session epoch read before the request is
 * checked after it. A board that arrives after a session change is therefore neither returned nor
 * kept.
 */
#include "app/features/ranking/data/repositories/leaderboard_repository_impl.h"

#include "app/core/api/api_client.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/session/session_epoch.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/json_fields.h"
#include "app/features/ranking/data/models/leaderboard_json.h"
#include "app/platform/preferences_store.h"

#include <QJsonDocument>

LeaderboardRepositoryImpl::LeaderboardRepositoryImpl(std::shared_ptr<APIClient> api, std::shared_ptr<PreferencesStore> preferences,
                                                     std::shared_ptr<SessionEpoch> epoch)
    : api_(std::move(api)), preferences_(std::move(preferences)), epoch_(std::move(epoch))
{
}

QCoro::Task<LeaderboardResponse> LeaderboardRepositoryImpl::getGlobalLeaderboard()
{
    const qint64 epoch = epoch_->value();
    QJsonValue body;
    try {
        QCoro::Task<QJsonValue> request = api_->get(QStringLiteral("/leaderboard/global"));
        body = co_await std::move(request);
    } catch (const HttpClientException &error) {
        // Even when the request fails, a changed session throws instead of reading the kept board.
        if (epoch_->value() != epoch)
            throw LeaderboardSessionChanged();
        AppLogger::w(QStringLiteral("Leaderboard request failed, using the kept board: ") + error.toString());
        co_return fromCache();
    }
    if (epoch_->value() != epoch)
        throw LeaderboardSessionChanged();
    // A body that fails to read throws here, before the write below, so a malformed reply never
    // replaces the kept board.
    const QJsonObject object = json_fields::replyObject(body, QStringLiteral("leaderboard"));
    LeaderboardResponse response = LeaderboardJson::readResponse(object);
    const QString encoded = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    // A failed write is only logged, and the fresh board is still returned.
    if (!preferences_->setString(cacheKey, encoded))
        AppLogger::w(QStringLiteral("Leaderboard could not be kept for offline use"));
    co_return response;
}

LeaderboardResponse LeaderboardRepositoryImpl::fromCache() const
{
    const std::optional<QString> cached = preferences_->getString(cacheKey);
    // No kept board yields an empty response rather than an error, while a kept value that is not
    // a JSON object throws.
    if (!cached)
        return LeaderboardResponse::empty();
    const QJsonDocument document = QJsonDocument::fromJson(cached->toUtf8());
    if (!document.isObject())
        throw FormatException(QStringLiteral("leaderboard: the kept board is not a JSON object"));
    return LeaderboardJson::readResponse(document.object());
}

#pragma once

#include "app/core/exceptions/app_exception.h"
#include "app/features/ranking/domain/repositories/leaderboard_repository.h"

#include <memory>

class APIClient;
class PreferencesStore;
class SessionEpoch;

// Thrown instead of a board that arrived after the session changed.
class LeaderboardSessionChanged : public AppException {
public:
    LeaderboardSessionChanged() : AppException(QStringLiteral("the session changed while the leaderboard loaded")) {}
};

// The ranking from the REST back end; the last board that read completely is kept in the preferences for
// offline use. A reply that arrives after the session changed is dropped: it belongs to another learner.
class LeaderboardRepositoryImpl final : public LeaderboardRepository {
public:
    static inline const QString cacheKey = QStringLiteral("cached_global_leaderboard");

    LeaderboardRepositoryImpl(std::shared_ptr<APIClient> api, std::shared_ptr<PreferencesStore> preferences,
                              std::shared_ptr<SessionEpoch> epoch);

    QCoro::Task<LeaderboardResponse> getGlobalLeaderboard() override;

private:
    std::shared_ptr<APIClient> api_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<SessionEpoch> epoch_;

    LeaderboardResponse fromCache() const;
};

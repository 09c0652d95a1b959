/*
 * Declares the repository provider, which builds the implementation from the API client,
 * preferences and session epoch providers. It also declares the state provider for the last manual
 * refresh time, which starts empty so the first refresh is never throttled.
 */
#include "app/features/ranking/presentation/providers/leaderboard_repository_provider.h"

#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/features/ranking/data/repositories/leaderboard_repository_impl.h"

const Provider<std::shared_ptr<LeaderboardRepository>> leaderboardRepositoryProvider(
    QStringLiteral("leaderboardRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<LeaderboardRepository> {
        return std::make_shared<LeaderboardRepositoryImpl>(ref.read(apiClientProvider), ref.read(sharedPreferencesProvider),
                                                           ref.read(sessionEpochProvider));
    });

const StateProvider<std::optional<std::chrono::milliseconds>> lastLeaderboardRefreshTimeProvider(
    QStringLiteral("lastLeaderboardRefreshTimeProvider"),
    [](Ref &) { return std::optional<std::chrono::milliseconds>(); });

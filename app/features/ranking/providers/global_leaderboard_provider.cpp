#include "app/features/ranking/providers/global_leaderboard_provider.h"

const Provider<AsyncValue<std::optional<LeaderboardResponse>>> globalLeaderboardProvider(
    QStringLiteral("globalLeaderboardProvider"),
    [](Ref &) { return AsyncValue<std::optional<LeaderboardResponse>>::data(std::nullopt); });

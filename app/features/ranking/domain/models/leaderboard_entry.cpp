/*
 * Builds the placeholder entry and a hash over the same four fields that equality compares, so two
 * entries differing only in avatar are equal and hash alike.
 */
#include "app/features/ranking/domain/models/leaderboard_entry.h"

#include "app/core/constants/app_images.h"

#include <QHashFunctions>

LeaderboardEntry LeaderboardEntry::placeholder()
{
    return LeaderboardEntry{QStringLiteral("unknown"), 0, QStringLiteral("Unknown"), 0, AppImages::getAvatar(std::nullopt)};
}

size_t qHash(const LeaderboardEntry &entry, size_t seed)
{
    return qHashMulti(seed, entry.id, entry.rank, entry.name, entry.score);
}

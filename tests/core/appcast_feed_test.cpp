/*
 * Table test of compareVersions. Missing trailing parts count as zero and parts compare
 * numerically, so "1.10.0" beats "1.9.9". Build metadata after "+" is ignored, and any malformed
 * part or prerelease suffix yields no result.
 */
#include "app/core/services/appcast_feed.h"

#include <gtest/gtest.h>

TEST(AppcastFeed, CompareVersionsTable)
{
    const QList<std::tuple<const char *, const char *, std::optional<int>>> cases{
        {"1.2.0", "1.2.0", 0}, {"1.2", "1.2.0", 0}, {"1.10.0", "1.9.9", 1}, {"1.2.0", "1.2.1", -1},
        {"2", "1.99.99", 1}, {"1.2.0+45", "1.2.0", 0}, {"1.2.x", "1.2.0", std::nullopt}, {"", "1.0", std::nullopt},
        {"1..2", "1.0", std::nullopt}, {"v1.2", "1.2", std::nullopt}, {"1.2.0-beta", "1.2.0", std::nullopt},
    };
    for (const auto &[a, b, expected] : cases)
        EXPECT_EQ(compareVersions(QString::fromLatin1(a), QString::fromLatin1(b)), expected) << a << " vs " << b;
}

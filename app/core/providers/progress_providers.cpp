#include "app/core/providers/progress_providers.h"

#include "app/core/db/app_database.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/stream_value.h"
#include "app/features/ranking/providers/global_leaderboard_provider.h"

AuthUser authUserFromRow(const User &row)
{
    AuthUser user;
    user.uid = row.uid;
    user.email = row.email;
    user.displayName = row.displayName;
    user.photoUrl = row.avatarKey;
    user.ageRange = row.ageRange;
    user.creationTime = row.createdAt;
    user.institutionId = row.institutionId;
    user.institutionName = row.institutionName;
    user.institutionCode = row.institutionCode;
    user.institutionRole = row.institutionRole;
    return user;
}

const Provider<AsyncValue<std::optional<AuthUser>>> localUserProvider(
    QStringLiteral("localUserProvider"), [](Ref &ref) {
        using Value = std::optional<AuthUser>;
        const std::optional<QString> userId = ref.watch(sessionUserIdProvider);
        if (!userId)
            return AsyncValue<Value>::data(std::nullopt);
        auto db = ref.watch(databaseProvider);
        return followStream<Value>(ref, db->userDao().watchUser(*userId), [](const std::optional<User> &row) -> Value {
            if (!row)
                return std::nullopt;
            return authUserFromRow(*row);
        });
    });

const Provider<AsyncValue<PlayerLevel>> playerLevelProvider(QStringLiteral("playerLevelProvider"), [](Ref &ref) {
    const std::optional<QString> userId = ref.watch(sessionUserIdProvider);
    if (!userId)
        return AsyncValue<PlayerLevel>::data(PlayerLevel::novice);
    auto db = ref.watch(databaseProvider);
    return followStream<PlayerLevel>(ref, db->userDao().watchUser(*userId), [](const std::optional<User> &row) {
        return row ? playerLevelFromStored(row->ageCategory, row->ageRange)
                   : playerLevelFromStored(std::nullopt, std::nullopt);
    });
});

const Provider<AsyncValue<MathsProgressData>> mathsProgressStreamProvider(
    QStringLiteral("mathsProgressStreamProvider"),
    [](Ref &ref) { return followStream(ref, ref.watch(databaseProvider)->mathsDao().watchMathsProgress()); });

const Provider<AsyncValue<NinjaProgressData>> ninjaProgressStreamProvider(
    QStringLiteral("ninjaProgressStreamProvider"),
    [](Ref &ref) { return followStream(ref, ref.watch(databaseProvider)->ninjaDao().watchNinjaProgress()); });

const Provider<AsyncValue<DailyStreakData>> dailyStreakStreamProvider(
    QStringLiteral("dailyStreakStreamProvider"),
    [](Ref &ref) { return followStream(ref, ref.watch(databaseProvider)->streakDao().watchDailyStreak()); });

const Provider<AsyncValue<qint64>> zunoStarsStreamProvider(
    QStringLiteral("zunoStarsStreamProvider"),
    [](Ref &ref) { return followStream(ref, ref.watch(databaseProvider)->zunoDao().watchTotalZunoStars()); });

const Provider<AsyncValue<qint64>> quizPointsStreamProvider(
    QStringLiteral("quizPointsStreamProvider"),
    [](Ref &ref) { return followStream(ref, ref.watch(databaseProvider)->quizDao().watchTotalQuizPoints()); });

const Provider<AsyncValue<qint64>> totalXpStreamProvider(QStringLiteral("totalXpStreamProvider"), [](Ref &ref) {
    // A leaderboard of before counts while it reloads.
    const auto leaderboard = ref.watch(globalLeaderboardProvider).valueOrPrevious();
    if (leaderboard && *leaderboard)
        return AsyncValue<qint64>::data((*leaderboard)->currentUser.score);

    const auto maths = ref.watch(mathsProgressStreamProvider);
    const auto ninja = ref.watch(ninjaProgressStreamProvider);
    const auto quizPoints = ref.watch(quizPointsStreamProvider);
    const auto zunoStars = ref.watch(zunoStarsStreamProvider);
    if (maths.isLoading() || ninja.isLoading() || quizPoints.isLoading() || zunoStars.isLoading())
        return AsyncValue<qint64>::loading();
    if (maths.hasError())
        return AsyncValue<qint64>::error(maths.errorMessage());
    if (ninja.hasError())
        return AsyncValue<qint64>::error(ninja.errorMessage());
    if (quizPoints.hasError())
        return AsyncValue<qint64>::error(quizPoints.errorMessage());
    if (zunoStars.hasError())
        return AsyncValue<qint64>::error(zunoStars.errorMessage());
    const qint64 total = (maths.hasData() ? maths.value().totalXp : 0) + (ninja.hasData() ? ninja.value().totalXp : 0) +
                         (quizPoints.hasData() ? quizPoints.value() : 0) + 25 * (zunoStars.hasData() ? zunoStars.value() : 0);
    return AsyncValue<qint64>::data(total);
});

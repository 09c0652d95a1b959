/*
 * Turns the local database's watched queries into AsyncValue providers. Each provider watches the
 * database and hands one DAO stream to followStream, which maps every emitted row into a new
 * value. The per-user providers also watch sessionUserIdProvider, so a sign-in or sign-out
 * disposes them and rebuilds them against the new id. Rows become AuthUser values through
 * authUserFromRow.
 */
#include "app/core/providers/progress_providers.h"

#include "app/core/db/app_database.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/async_providers.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/quiz_dao.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/daos/zuno_dao.h"
#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/ninja_progress_data.h"
#include "app/core/db/tables/user.h"

// A field-by-field copy in which the row's avatarKey lands in photoUrl; every other copied field
// keeps its name.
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
        // When signed out the result is data with no user rather than loading, and the database is
        // never touched.
        if (!userId)
            return AsyncValue<Value>::data(std::nullopt);
        auto db = ref.watch(databaseProvider);
        // Each emission of the user's row is mapped again; a missing row gives an empty optional,
        // not an error.
        return followStream<Value>(ref, db->userDao().watchUser(*userId), [](const std::optional<User> &row) -> Value {
            if (!row)
                return std::nullopt;
            return authUserFromRow(*row);
        });
    });

const Provider<AsyncValue<PlayerLevel>> playerLevelProvider(QStringLiteral("playerLevelProvider"), [](Ref &ref) {
    const std::optional<QString> userId = ref.watch(sessionUserIdProvider);
    // With no session user the level is novice at once, and no query is made.
    if (!userId)
        return AsyncValue<PlayerLevel>::data(PlayerLevel::novice);
    auto db = ref.watch(databaseProvider);
    return followStream<PlayerLevel>(ref, db->userDao().watchUser(*userId), [](const std::optional<User> &row) {
        // A missing row still goes through playerLevelFromStored with empty inputs, so the level
        // it gets is whatever that function returns for no data.
        return row ? playerLevelFromStored(row->ageCategory, row->ageRange)
                   : playerLevelFromStored(std::nullopt, std::nullopt);
    });
});

// The providers that are not per-user watch only the database, so only a change of the database
// provider's value rebuilds them; the stream's element type fixes the value type.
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

/*
 * Computes the learner's total XP as an async value. It prefers the leaderboard's current-user
 * score, and otherwise sums local maths, ninja, quiz and star progress.
 */
#include "app/features/home/presentation/providers/total_xp_provider.h"

#include "app/core/providers/progress_providers.h"
#include "app/features/ranking/providers/global_leaderboard_provider.h"

const Provider<AsyncValue<qint64>> totalXpStreamProvider(QStringLiteral("totalXpStreamProvider"), [](Ref &ref) {
    // A leaderboard of before counts while it reloads.
    const auto leaderboard = ref.watch(globalLeaderboardProvider).valueOrPrevious();
    // Both the outer value and the inner pointer must be present; a null leaderboard falls through
    // to the local sum.
    if (leaderboard && *leaderboard)
        return AsyncValue<qint64>::data((*leaderboard)->currentUser.score);

    const auto maths = ref.watch(mathsProgressStreamProvider);
    const auto ninja = ref.watch(ninjaProgressStreamProvider);
    const auto quizPoints = ref.watch(quizPointsStreamProvider);
    const auto zunoStars = ref.watch(zunoStarsStreamProvider);
    // Any stream still loading makes the whole total loading. Errors are then checked in a fixed
    // order, so the first failing stream's message wins.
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
    // Each zuno star counts 25; e.g. maths 120, ninja 80, quiz 40 and 3 stars give 120 + 80 + 40 +
    // 75 = 315.
    const qint64 total = (maths.hasData() ? maths.value().totalXp : 0) + (ninja.hasData() ? ninja.value().totalXp : 0) +
                         (quizPoints.hasData() ? quizPoints.value() : 0) + 25 * (zunoStars.hasData() ? zunoStars.value() : 0);
    return AsyncValue<qint64>::data(total);
});

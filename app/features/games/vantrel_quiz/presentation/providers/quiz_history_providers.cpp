/*
 * For each attempt row, asks the repository for the current user's rank in that attempt's week and
 * age category.
 */
#include "app/features/games/vantrel_quiz/presentation/providers/quiz_history_providers.h"

#include "app/features/games/vantrel_quiz/providers/quiz_providers.h"

const FutureProviderFamily<std::optional<vantrel_quiz::LeaderboardEntry>, QuizAttempt> quizAttemptRankProvider(
    QStringLiteral("quizAttemptRankProvider"),
    [](Ref &ref, const QuizAttempt &attempt) -> QCoro::Task<std::optional<vantrel_quiz::LeaderboardEntry>> {
        const std::shared_ptr<QuizRepository> repository = ref.read(quizRepositoryProvider);
        // An age-category name that does not parse falls back to beginner.
        const AgeCategory category = ageCategoryFromName(attempt.ageCategory).value_or(AgeCategory::beginner);
        return repository->getCurrentUserRank(attempt.weekId, category);
    },
    ProviderLifetime::keepAlive);

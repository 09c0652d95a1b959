/*
 * Registers the competitions' providers. The remote data source reads the API client, the
 * repository wraps it, and the local data source reads the shared preferences and the wall clock.
 * All three only read their inputs and keep the default lifetime.
 */
#include "app/features/games/vantrel_quiz/providers/quiz_v2_providers.h"

#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_v2_repository_impl.h"

const Provider<std::shared_ptr<QuizV2RemoteDataSource>> quizV2RemoteDataSourceProvider(
    QStringLiteral("quizV2RemoteDataSourceProvider"),
    [](Ref &ref) { return std::make_shared<QuizV2RemoteDataSource>(ref.read(apiClientProvider)); });

const Provider<std::shared_ptr<QuizV2Repository>> quizV2RepositoryProvider(QStringLiteral("quizV2RepositoryProvider"), [](Ref &ref) {
    // Converted to a pointer to the interface so the lambda's result matches the provider's type.
    return std::shared_ptr<QuizV2Repository>(std::make_shared<QuizV2RepositoryImpl>(ref.read(quizV2RemoteDataSourceProvider)));
});

const Provider<std::shared_ptr<QuizV2LocalDataSource>> quizV2LocalDataSourceProvider(
    QStringLiteral("quizV2LocalDataSourceProvider"), [](Ref &ref) {
        return std::make_shared<QuizV2LocalDataSource>(ref.read(sharedPreferencesProvider), ref.read(wallClockProvider));
    });

/*
 * Registers the weekly quiz's data providers. The remote data source and the repository read the
 * API client and the data source, and keep the default lifetime. The attempt store watches the
 * database and preferences providers and is created with the autoDispose lifetime.
 */
#include "app/features/games/vantrel_quiz/providers/quiz_providers.h"

#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/shared_preferences_provider.h"

const Provider<std::shared_ptr<QuizRemoteDataSource>> quizRemoteDataSourceProvider(
    QStringLiteral("quizRemoteDataSourceProvider"),
    [](Ref &ref) { return std::make_shared<QuizRemoteDataSource>(ref.read(apiClientProvider)); });

const Provider<std::shared_ptr<QuizRepository>> quizRepositoryProvider(
    QStringLiteral("quizRepositoryProvider"),
    [](Ref &ref) -> std::shared_ptr<QuizRepository> { return std::make_shared<QuizRepositoryImpl>(ref.read(quizRemoteDataSourceProvider)); });

const Provider<std::shared_ptr<QuizAttemptStore>> quizAttemptStoreProvider(
    QStringLiteral("quizAttemptStoreProvider"),
    [](Ref &ref) { return std::make_shared<QuizAttemptStore>(ref.watch(databaseProvider), ref.watch(sharedPreferencesProvider)); },
    ProviderLifetime::autoDispose);

#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_attempt_store.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"

#include <memory>

// The weekly quiz's data source over the authenticated client, and its repository; both live as long as
// the container.
extern const Provider<std::shared_ptr<QuizRemoteDataSource>> quizRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<QuizRepository>> quizRepositoryProvider;
// What the weekly quiz keeps on this device, over the signed-in learner's database and the preferences.
extern const Provider<std::shared_ptr<QuizAttemptStore>> quizAttemptStoreProvider;

#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_local_data_source.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_remote_data_source.h"
#include "app/features/games/vantrel_quiz/domain/repositories/quiz_v2_repository.h"

#include <memory>

// The competitions' data side; each lives as long as the container.
extern const Provider<std::shared_ptr<QuizV2RemoteDataSource>> quizV2RemoteDataSourceProvider;
extern const Provider<std::shared_ptr<QuizV2Repository>> quizV2RepositoryProvider;
// Over the preferences store and the wall clock; finish keys from QUuid.
extern const Provider<std::shared_ptr<QuizV2LocalDataSource>> quizV2LocalDataSourceProvider;

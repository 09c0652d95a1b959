#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/global_players/data/datasources/challenges_remote_data_source.h"
#include "app/features/global_players/domain/repositories/global_players_repository.h"

#include <memory>

// Auto-dispose: made from the REST client each time a screen needs it.
extern const Provider<std::shared_ptr<ChallengesRemoteDataSource>> challengesRemoteDataSourceProvider;
// Kept alive for the run.
extern const Provider<std::shared_ptr<GlobalPlayersRepository>> globalPlayersRepositoryProvider;

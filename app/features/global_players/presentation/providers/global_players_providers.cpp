/*
 * Makes the challenges data source and the players repository, each from the REST client provider.
 */
#include "app/features/global_players/presentation/providers/global_players_providers.h"

#include "app/core/providers/api_client_providers.h"
#include "app/features/global_players/data/repositories/global_players_repository_impl.h"

const Provider<std::shared_ptr<ChallengesRemoteDataSource>> challengesRemoteDataSourceProvider(
    QStringLiteral("challengesRemoteDataSourceProvider"),
    [](Ref &ref) { return std::make_shared<ChallengesRemoteDataSource>(ref.watch(apiClientProvider)); }, ProviderLifetime::autoDispose);

// Exposed as the repository interface but built as the implementation on the watched API client,
// so a new client yields a new repository.
const Provider<std::shared_ptr<GlobalPlayersRepository>> globalPlayersRepositoryProvider(
    QStringLiteral("globalPlayersRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<GlobalPlayersRepository> {
        return std::make_shared<GlobalPlayersRepositoryImpl>(ref.watch(apiClientProvider));
    });

/*
 * Wires the profile stack. The remote source gets the API client. The repository gets the source,
 * the database, the identity client, a session-id reader and the session epoch. The use case gets
 * the repository. Each factory reads its inputs once, when it builds its object.
 */
#include "app/features/profile/presentation/providers/profile_providers.h"

#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/identity_client_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/features/profile/data/repositories/profile_repository_impl.h"

const Provider<std::shared_ptr<ProfileRemoteDataSource>> profileRemoteDataSourceProvider(
    QStringLiteral("profileRemoteDataSourceProvider"),
    [](Ref &ref) { return std::make_shared<ProfileRemoteDataSource>(ref.read(apiClientProvider)); });

const Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider(
    QStringLiteral("profileRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<ProfileRepository> {
        // The session's user id is read at every call, not when the repository is built.
        std::weak_ptr<SessionLifecycleService> session = ref.read(sessionLifecycleServiceProvider);
        return std::make_shared<ProfileRepositoryImpl>(
            ref.read(profileRemoteDataSourceProvider), ref.read(databaseProvider), ref.read(identityClientProvider),
            [session]() -> std::optional<QString> {
                auto s = session.lock();
                // The id comes from the service's state at the moment of the call, so a session
                // that changes later is seen.
                return s ? s->state().userId : std::nullopt;
            },
            ref.read(sessionEpochProvider));
    });

const Provider<std::shared_ptr<UpdateProfileUseCase>> updateProfileUseCaseProvider(
    QStringLiteral("updateProfileUseCaseProvider"),
    [](Ref &ref) { return std::make_shared<UpdateProfileUseCase>(ref.read(profileRepositoryProvider)); });

/*
 * Builds the school sign-in data sources. The remote one gets two API clients, the public one and
 * the general one, and the local one gets the secure key store; each is rebuilt when a watched
 * dependency changes.
 */
#include "app/features/school_auth/presentation/providers/school_auth_data_providers.h"

#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/secure_key_store_provider.h"

const Provider<std::shared_ptr<SchoolAuthRemoteDataSource>> schoolAuthRemoteDataSourceProvider(
    QStringLiteral("schoolAuthRemoteDataSourceProvider"), [](Ref &ref) {
        return std::make_shared<SchoolAuthRemoteDataSource>(ref.watch(publicApiClientProvider), ref.watch(apiClientProvider));
    });

const Provider<std::shared_ptr<SchoolAuthLocalDataSource>> schoolAuthLocalDataSourceProvider(
    QStringLiteral("schoolAuthLocalDataSourceProvider"),
    [](Ref &ref) { return std::make_shared<SchoolAuthLocalDataSource>(ref.watch(secureKeyStoreProvider)); });

/*
 * Wires the home feature's dependency chain as auto-dispose providers: the repository feeds the
 * fetch use case, which feeds the controller.
 */
#include "app/features/home/presentation/providers/home_providers.h"

#include "app/features/home/data/repositories/home_repository_impl.h"

const Provider<std::shared_ptr<IHomeRepository>> homeRepositoryProvider(
    QStringLiteral("homeRepositoryProvider"), [](Ref &) -> std::shared_ptr<IHomeRepository> { return std::make_shared<HomeRepositoryImpl>(); },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<FetchHomeDataUseCase>> fetchHomeDataUseCaseProvider(
    QStringLiteral("fetchHomeDataUseCaseProvider"),
    [](Ref &ref) { return std::make_shared<FetchHomeDataUseCase>(ref.watch(homeRepositoryProvider)); }, ProviderLifetime::autoDispose);

// Auto-dispose lets the container drop each object once nothing listens to it, which is why the
// home screen listens to the controller while it is shown.
const Provider<std::shared_ptr<HomeController>> homeControllerProvider(
    QStringLiteral("homeControllerProvider"),
    [](Ref &ref) { return std::make_shared<HomeController>(ref.watch(fetchHomeDataUseCaseProvider)); }, ProviderLifetime::autoDispose);

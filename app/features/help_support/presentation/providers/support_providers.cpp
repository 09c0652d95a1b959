/*
 * Provides the support repository, built over the shared API client, and the report controller,
 * built from that repository and the build information.
 */
#include "app/features/help_support/presentation/providers/support_providers.h"

#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/features/help_support/data/repositories/support_repository_impl.h"

const Provider<std::shared_ptr<SupportRepository>> supportRepositoryProvider(
    QStringLiteral("supportRepositoryProvider"),
    [](Ref &ref) -> std::shared_ptr<SupportRepository> { return std::make_shared<SupportRepositoryImpl>(ref.watch(apiClientProvider)); });

// The controller's lifetime is autoDispose, so its state lasts only while something keeps the
// provider in use.
const Provider<std::shared_ptr<ReportIssueController>> reportIssueControllerProvider(
    QStringLiteral("reportIssueControllerProvider"),
    [](Ref &ref) {
        ReportIssueController::Dependencies d;
        d.repository = ref.watch(supportRepositoryProvider);
        d.buildInfo = ref.watch(appBuildInfoProvider);
        return std::make_shared<ReportIssueController>(std::move(d));
    },
    ProviderLifetime::autoDispose);

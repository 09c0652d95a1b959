#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/help_support/domain/repositories/support_repository.h"
#include "app/features/help_support/presentation/controllers/report_issue_controller.h"

#include <memory>

extern const Provider<std::shared_ptr<SupportRepository>> supportRepositoryProvider;
// The report form's controller; it goes with the last view that uses it.
extern const Provider<std::shared_ptr<ReportIssueController>> reportIssueControllerProvider;

#include "app/core/services/update_service.h"

#include "app/core/utils/app_logger.h"

QCoro::Task<void> UpdateService::checkForPatch()
{
    AppLogger::d(QStringLiteral("UpdateService: patch check skipped (no patches on the desktop build)"));
    co_return;
}

QCoro::Task<void> UpdateService::launchStore() { co_return; }

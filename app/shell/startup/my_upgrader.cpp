/*
 * Reports an update only when the checker gives a store version that compareVersions ranks above
 * the installed one, logging both versions on each call.
 */
#include "app/shell/startup/my_upgrader.h"

#include "app/core/services/appcast_feed.h"
#include "app/core/utils/app_logger.h"

MyUpgrader::MyUpgrader(std::shared_ptr<StoreVersionChecker> checker, QString installedVersion)
    : m_checker(std::move(checker)), m_installed(std::move(installedVersion))
{
}

bool MyUpgrader::isUpdateAvailable()
{
    const std::optional<QString> store = m_checker ? m_checker->storeVersion() : std::nullopt;
    AppLogger::d(QStringLiteral("[MyUpgrader] Store: ") + store.value_or(QStringLiteral("null")) + QStringLiteral(", Installed: ")
                 + m_installed);
    // Returns false when the store version is absent or the comparison yields no result
    // (value_or(0)); only a positive comparison counts.
    return store && compareVersions(*store, m_installed).value_or(0) > 0;
}

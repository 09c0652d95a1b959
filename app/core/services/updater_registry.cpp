/*
 * On Windows, writes the updater's CheckForUpdates value under the current user's registry key and
 * throws if the sync reports an error; on other systems it does nothing.
 */
#include "app/core/services/updater_registry.h"

#include <QSettings>

#include <stdexcept>

void SystemUpdaterRegistry::disableOwnChecks()
{
#ifdef Q_OS_WIN
    QSettings key(QStringLiteral("HKEY_CURRENT_USER\\Software\\Vantrel Zuzu\\Vantrel Zuzu\\WinSparkle"), QSettings::NativeFormat);
    key.setValue(QStringLiteral("CheckForUpdates"), QStringLiteral("0"));
    key.sync();
    if (key.status() != QSettings::NoError)
        throw std::runtime_error("the registry value could not be written");
#endif
}

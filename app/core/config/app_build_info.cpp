/*
 * Builds the version and platform record from the compiled-in version text, rejecting a blank
 * version.
 */
#include "app/core/config/app_build_info.h"

#include "app/core/config/config_exception.h"

#ifndef VANTREL_APP_VERSION
// When no version is defined at build time the text is empty, and load() then throws
// ConfigException.
#define VANTREL_APP_VERSION ""
#endif

AppBuildInfo AppBuildInfo::fromVersion(const QString &appVersion)
{
    const QString version = appVersion.trimmed();
    if (version.isEmpty())
        throw ConfigException(QStringLiteral("the package information holds no version"));
    return AppBuildInfo{version, QStringLiteral("windows")};
}

QCoro::Task<AppBuildInfo> AppBuildInfo::load() { co_return fromVersion(QStringLiteral(VANTREL_APP_VERSION)); }

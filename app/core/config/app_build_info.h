#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The application's version and platform, sent with every REST request ("x-app-version", "x-platform").
struct AppBuildInfo {
    QString appVersion;
    QString platform;

    bool operator==(const AppBuildInfo &) const = default;

    // The running program's version (compiled in from the project version) and the platform "windows",
    // which every build reports. Fails when the version is not available.
    static QCoro::Task<AppBuildInfo> load();
    // Same, for a given version text; throws ConfigException when it is empty.
    static AppBuildInfo fromVersion(const QString &appVersion);
};

#pragma once

#include <QString>
#include <QtGlobal>

// Points this process's home and XDG folders at `home`, so a bench's preferences, key store and caches stay in a
// folder of its own and never touch the user's.
inline void usePrivateHome(const QString &home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
}

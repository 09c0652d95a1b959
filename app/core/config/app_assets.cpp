/*
 * Registers the compiled-in resources once per process, sets a default media backend through the
 * environment, and maps asset names to resource paths and qrc URLs.
 */
#include "app/core/config/app_assets.h"

#include <QByteArray>
#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE declares the resource's init function where it is used: keep it in the global namespace.
static void initAppAssets() { Q_INIT_RESOURCE(assets); }

void AppAssets::ensureLoaded()
{
    static std::once_flag once;
    // call_once ensures that concurrent first calls still register the resources only once.
    std::call_once(once, initAppAssets);
}

void AppAssets::chooseMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("ffmpeg"));
}

QString AppAssets::resourcePath(const QString &assetPath)
{
    if (assetPath.startsWith(QStringLiteral(":/")))
        return assetPath;
    // mid(3) drops "qrc", so "qrc:/a.png" becomes ":/a.png".
    if (assetPath.startsWith(QStringLiteral("qrc:/")))
        return assetPath.mid(3);
    QString path = assetPath;
    // Leading slashes are stripped, so "/assets/x" and "assets/x" both map to ":/assets/x".
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return QStringLiteral(":/") + path;
}

QUrl AppAssets::resourceUrl(const QString &assetPath)
{
    // Prefixing "qrc" turns ":/assets/x" into "qrc:/assets/x".
    return QUrl(QStringLiteral("qrc") + resourcePath(assetPath));
}

#include "app/core/config/app_assets.h"

#include <QByteArray>
#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE declares the resource's init function where it is used: keep it in the global namespace.
static void initAppAssets() { Q_INIT_RESOURCE(assets); }

void AppAssets::ensureLoaded()
{
    static std::once_flag once;
    std::call_once(once, initAppAssets);
}

void AppAssets::chooseMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("ffmpeg"));
}

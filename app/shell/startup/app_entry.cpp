// The exported entries of data/app.so.
#include "app/shell/startup/bootstrap.h"
#include "app/core/config/app_assets.h"
#include "app/core/services/crashlytics_service.h"

#include <QWidget>

// Runs the bootstrap; the first view appears in `host` as its only child. The arguments (UTF-8, without the
// program name) are not used. Returns 1 only without a host window.
extern "C" Q_DECL_EXPORT int vantrel_app_run(QWidget *host, int argc, char **argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    if (!host)
        return 1;
    AppAssets::chooseMediaBackend();
    bootstrap(host);
    return 0;
}

// The host program reports here every exception that escaped an event handler or a paint.
extern "C" Q_DECL_EXPORT void vantrel_app_framework_error(const char *text)
{
    try {
        CrashlyticsService::instance().handleFrameworkError(QString::fromUtf8(text ? text : "unknown error"));
    } catch (...) {
    }
}

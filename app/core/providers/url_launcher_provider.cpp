/*
 * Supplies the desktop URL launcher by default; tests override it with a recorder.
 */
#include "app/core/providers/url_launcher_provider.h"

const Provider<std::shared_ptr<UrlLauncher>> urlLauncherProvider(
    QStringLiteral("urlLauncherProvider"), [](Ref &) -> std::shared_ptr<UrlLauncher> { return std::make_shared<DesktopUrlLauncher>(); });

/*
 * Checks each address against a scheme allow-list before handing it to the desktop's default
 * handler. It logs a warning when the address is refused or nothing opens it.
 */
#include "app/platform/url_launcher.h"

#include "app/core/utils/app_logger.h"

#include <QDesktopServices>

bool UrlLauncher::isAllowed(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        return !url.host().isEmpty();
    // The scheme is compared in lower case, so "MAILTO:" passes. Every other scheme, file
    // included, is refused.
    return scheme == QStringLiteral("mailto") || scheme == QStringLiteral("tel");
}

bool DesktopUrlLauncher::openUrl(const QUrl &url)
{
    if (!isAllowed(url)) {
        // Only the scheme is logged, never the address itself.
        AppLogger::w(QStringLiteral("UrlLauncher: refused to open an address with scheme \"") + url.scheme() + QStringLiteral("\""));
        return false;
    }
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        AppLogger::w(QStringLiteral("UrlLauncher: no program could open the address"));
    return opened;
}

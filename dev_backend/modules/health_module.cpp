/*
 * Serves the reachability probe on GET and HEAD /health, and an RSS update feed under the
 * downloads prefix whose single item names one release. The version in the feed is fixed at
 * install time from the backend options. The feed's links point back at this server's own loopback
 * port.
 */
#include "dev_backend/modules/health_module.h"

#include "dev_backend/backend_context.h"
#include "dev_backend/backend_router.h"

#include <QJsonObject>

namespace {
// Builds the feed by splicing the version and base address into fixed XML bytes as they are, with
// no escaping. The page link is <base>/windows/release-<version>.html, and the installer link uses
// the same base and version with the enclosure length fixed at 0.
QByteArray appcast(const QString &version, const QString &downloadsBase)
{
    const QByteArray v = version.toUtf8();
    const QByteArray base = downloadsBase.toUtf8();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
           "  <channel>\n"
           "    <title>Vantrel Zuzu</title>\n"
           "    <item>\n"
           "      <title>Vantrel Zuzu "
        + v + "</title>\n"
              "      <sparkle:shortVersionString>"
        + v + "</sparkle:shortVersionString>\n"
              "      <link>"
        + base + "/windows/release-" + v + ".html</link>\n"
                                          "      <enclosure url=\""
        + base + "/windows/vantrel-zuzu-" + v + ".exe\" sparkle:version=\"" + v
        + "\" length=\"0\" type=\"application/octet-stream\"/>\n"
          "    </item>\n"
          "  </channel>\n"
          "</rss>\n";
}
} // namespace

void HealthModule::install(BackendContext &context)
{
    // Both methods share one handler, so HEAD is routed to the same JSON reply as GET.
    const auto health = [](const BackendRequest &) { return FakeReply::json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}}); };
    context.router.add(QStringLiteral("GET"), QStringLiteral("/health"), health);
    context.router.add(QStringLiteral("HEAD"), QStringLiteral("/health"), health);

    // A required version is one the program must be able to fetch, so the feed offers it when nothing else is named.
    const QString version = context.options.offerVersion.value_or(
        context.options.requireVersion.value_or(QStringLiteral(VANTREL_APP_VERSION)));
    const QString base = QStringLiteral("http://127.0.0.1:%1%2").arg(context.http.port()).arg(context.addresses.downloadsPrefix);
    context.router.addSite(QStringLiteral("GET"), context.addresses.downloadsPrefix + QStringLiteral("/windows/appcast.xml"),
                           [version, base](const BackendRequest &) {
                               return FakeReply::text(200, appcast(version, base), "application/rss+xml");
                           });
}

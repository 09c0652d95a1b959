/*
 * Checks an appcast feed for a newer release and offers a link to it. start validates the feed
 * address once, requiring https or http to a loopback host, and first disables the registry's own
 * checks. checkInBackground runs at most once per backgroundInterval and stays silent about
 * failures, while checkNow always runs and reports the outcome. check fetches the feed with a size
 * cap, picks the newest item above the installed version, and emits updateOffered or
 * checkReported. dispose aborts replies in flight, and any result that arrives after it is
 * dropped.
 */
#include "app/core/services/desktop_updater.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <stdexcept>

namespace {

bool isLoopbackHost(const QString &host)
{
    // localhost matches by name; anything else must parse as an IP address in a loopback range, so
    // a host name that only resolves to loopback is refused.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QStringLiteral("https") ? 443 : 80) == b.port(b.scheme() == QStringLiteral("https") ? 443 : 80);
}

} // namespace

DesktopUpdater::DesktopUpdater(Dependencies deps, QObject *parent)
    : QObject(parent), m_deps(std::move(deps)), m_network(new QNetworkAccessManager(this))
{
}

DesktopUpdater::~DesktopUpdater() = default;

bool DesktopUpdater::start()
{
    // A disabled or disposed updater never starts; a started one returns true at once without
    // validating again.
    if (!m_deps.enabled || m_disposed)
        return false;
    if (m_started)
        return true;
    try {
        if (m_deps.registry)
            m_deps.registry->disableOwnChecks();
        const QUrl feed(m_deps.feedUrl);
        const bool secure = feed.scheme() == QStringLiteral("https")
            || (feed.scheme() == QStringLiteral("http") && isLoopbackHost(feed.host()));
        if (!feed.isValid() || feed.host().isEmpty() || !secure)
            throw std::runtime_error("the feed address must be https: " + m_deps.feedUrl.toStdString());
        // Set only after validation passes, so a refused start is tried again on the next call.
        m_started = true;
    } catch (...) {
        AppLogger::w(QStringLiteral("DesktopUpdater: could not start: ") + exceptionText(std::current_exception()));
        return false;
    }
    return true;
}

void DesktopUpdater::dispose()
{
    m_disposed = true;
    // Replies made by the manager are its children, so this reaches every request still in flight.
    const QList<QNetworkReply *> replies = m_network->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        reply->abort();
}

QCoro::Task<void> DesktopUpdater::checkInBackground()
{
    const QDateTime now = m_deps.clock->now();
    // Measured in seconds from the last attempted check, not the last successful one.
    if (m_lastBackgroundCheck && m_lastBackgroundCheck->secsTo(now) < backgroundInterval)
        co_return;
    if (!start())
        co_return;
    // Stamped before the fetch, so a failing check still holds off the next background check for
    // the full interval.
    m_lastBackgroundCheck = now;
    QCoro::Task<void> task = check(true);
    co_await std::move(task);
}

QCoro::Task<void> DesktopUpdater::checkNow()
{
    if (m_disposed)
        co_return;
    if (!start()) {
        emit checkReported(QStringLiteral("Could not check for updates."), true);
        co_return;
    }
    QCoro::Task<void> task = check(false);
    co_await std::move(task);
}

std::optional<QUrl> DesktopUpdater::downloadAddress(const AppcastItem &item) const
{
    const QUrl feed(m_deps.feedUrl);
    // The release page is tried before the installer; each needs a host and either https or the
    // feed's own origin.
    for (const QUrl &candidate : {item.releasePage, item.enclosure}) {
        if (!candidate.isValid() || candidate.host().isEmpty())
            continue;
        if (candidate.scheme() == QStringLiteral("https") || sameOrigin(candidate, feed))
            return candidate;
    }
    return std::nullopt;
}

QCoro::Task<QByteArray> DesktopUpdater::fetchFeed()
{
    QNetworkRequest request{QUrl(m_deps.feedUrl)};
    request.setTransferTimeout(static_cast<int>(feedTimeout.count()));
    // Redirects are followed only within the feed's origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QPointer<QNetworkReply> reply = m_network->get(request);
    // Shared with the progress handler so the coroutine can tell its own abort apart and report an
    // oversize feed instead of a network error.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64) {
        // Aborts as soon as more than feedSizeLimit bytes have arrived, without waiting for the
        // rest.
        if (received > feedSizeLimit && reply) {
            *tooLarge = true;
            reply->abort();
        }
    });
    // The QPointer becomes null if the reply is deleted during the wait, which the next check
    // catches.
    co_await reply.data();
    if (!reply)
        throw std::runtime_error("the feed request was cancelled");
    // Deferred deletion keeps the reply readable until control returns to the event loop.
    reply->deleteLater();
    if (*tooLarge)
        throw std::runtime_error("the feed is larger than 1 MiB");
    if (reply->error() != QNetworkReply::NoError)
        throw std::runtime_error("the feed could not be fetched: " + reply->errorString().toStdString());
    const QByteArray body = reply->readAll();
    // Checked again on the full body in case the progress handler never saw the final count.
    if (body.size() > feedSizeLimit)
        throw std::runtime_error("the feed is larger than 1 MiB");
    co_return body;
}

QCoro::Task<void> DesktopUpdater::check(bool background)
{
    // Tracks whether the updater is destroyed while the fetch is awaited.
    QPointer<DesktopUpdater> self(this);
    QByteArray body;
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> fetch = fetchFeed();
        body = co_await std::move(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    // A result arriving after destruction or dispose is dropped without any signal.
    if (!self || self->m_disposed)
        co_return;
    if (failure) {
        AppLogger::w(QStringLiteral("DesktopUpdater: update check failed: ") + exceptionText(failure));
        // Background failures are only logged; a manual check also reports to the user.
        if (!background)
            emit checkReported(QStringLiteral("Could not check for updates."), true);
        co_return;
    }
    const auto items = readAppcast(body);
    // With no known app version the installed text is empty, which versionParts rejects, so any
    // item makes the check unreadable.
    const QString installed = m_deps.appVersion.value_or(QString());
    std::optional<AppcastItem> newest;
    QString problem;
    if (!items) {
        problem = items.error();
    } else {
        for (const AppcastItem &item : *items) {
            const std::optional<int> order = compareVersions(item.version, installed);
            // One unreadable version ends the scan and drops the newest found so far.
            if (!order) {
                problem = QStringLiteral("unreadable version \"%1\" against \"%2\"").arg(item.version, installed);
                newest.reset();
                break;
            }
            // Only versions above the installed one are candidates, and the highest wins:
            // installed 1.2 with items 1.3 and 1.10 offers 1.10.
            if (*order > 0 && (!newest || compareVersions(item.version, newest->version).value_or(0) > 0))
                newest = item;
        }
    }
    // A newer release with no allowed address counts as a problem and is not offered.
    std::optional<QUrl> address = newest ? downloadAddress(*newest) : std::nullopt;
    if (newest && !address)
        problem = QStringLiteral("no link of version %1 may be opened").arg(newest->version);
    if (!problem.isEmpty()) {
        AppLogger::w(QStringLiteral("DesktopUpdater: ") + problem);
        if (!background)
            emit checkReported(QStringLiteral("Could not check for updates."), true);
        co_return;
    }
    if (newest) {
        emit updateOffered(*newest, *address);
        co_return;
    }
    // Nothing newer: only a manual check says so.
    if (!background)
        emit checkReported(QStringLiteral("Vantrel Zuzu is up to date."), false);
}

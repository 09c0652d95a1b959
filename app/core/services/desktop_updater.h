#pragma once

#include "app/core/services/appcast_feed.h"
#include "app/core/services/updater_registry.h"
#include "app/core/utils/wall_clock.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Our updater: configured once per run (the registry value that stops the platform updater's own checks,
// and a feed address that must be https, or http on a loopback host), it reads the appcast feed and offers a
// newer release. It never downloads or runs anything: the offer's "Download" opens the release page (else
// the installer's address) in the browser, and only an https address or one on the feed's own origin.
class DesktopUpdater : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 feedSizeLimit = 1024 * 1024;
    static constexpr std::chrono::milliseconds feedTimeout{15000};
    static constexpr qint64 backgroundInterval = 86400; // seconds

    struct Dependencies {
        QString feedUrl;
        std::optional<QString> appVersion; // none without build information
        std::shared_ptr<UpdaterRegistry> registry;
        std::shared_ptr<WallClock> clock;
        bool enabled = true;
    };

    explicit DesktopUpdater(Dependencies deps, QObject *parent = nullptr);
    ~DesktopUpdater() override;

    bool isEnabled() const { return m_deps.enabled; }
    bool isStarted() const { return m_started; }
    std::optional<QDateTime> lastBackgroundCheck() const { return m_lastBackgroundCheck; }

    // At most once per 24 hours of this run; shows only an offer.
    QCoro::Task<void> checkInBackground();
    // At once; also reports "up to date" or the failure.
    QCoro::Task<void> checkNow();
    // Configures the updater when not done yet; false (with a warning) when that failed.
    bool start();
    // For the owner that goes: a check in flight is aborted and ends without a word or a signal, and no check
    // starts any more. A check's job may hold the updater a little longer, but never reaches past its owner.
    void dispose();

    // The address "Download" opens for `item`, or none when neither of its links may be opened.
    std::optional<QUrl> downloadAddress(const AppcastItem &item) const;

signals:
    void updateOffered(const AppcastItem &item, const QUrl &download);
    // The outcome of checkNow for the learner: a message, and whether it is a failure.
    void checkReported(const QString &message, bool failed);

private:
    Dependencies m_deps;
    bool m_started = false;
    bool m_disposed = false;
    std::optional<QDateTime> m_lastBackgroundCheck;
    QNetworkAccessManager *m_network;

    QCoro::Task<void> check(bool background);
    QCoro::Task<QByteArray> fetchFeed();
};

/*
 * Exercises the desktop update checker against a local fake feed server, a fake clock and a fake
 * registry through which the updater is started. Feed bodies are built from RSS items by two small
 * builders and handed to the server with UpdaterHarness::serve. Each check is driven to completion
 * with runTask, and then the harness's recorded offers, reports, warnings and request counts are
 * inspected. The tests cover which feed entry and link get offered, the feed size and address
 * rules, the once-per-day background throttle, retrying a failed start, and a check cut off when
 * its provider container is destroyed.
 */
#include "app/core/services/desktop_updater.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/desktop_updater_provider.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/fake_updater_registry.h"
#include "tests/support/log_capture.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/run_task.h"
#include "tests/support/silent_server.h"

#include <gtest/gtest.h>

namespace {

// Wraps the given item fragments, in order, in an RSS 2.0 channel that declares the update
// namespace, so the sparkle:version elements and attributes in the items parse. An empty list
// gives a valid feed with no entries.
QByteArray feedXml(const QList<QByteArray> &items)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" "
                     "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><title>Zuzu</title>";
    for (const QByteArray &item : items)
        xml += item;
    return xml + "</channel></rss>";
}

// Builds one feed entry whose title and version element carry the version. The link and the
// enclosure are each left out when passed empty, which lets rows test an entry that has only one
// of them. The enclosure repeats the version as an attribute.
QByteArray itemXml(const QByteArray &version, const QByteArray &link, const QByteArray &enclosure)
{
    QByteArray xml = "<item><title>Version " + version + "</title><sparkle:version>" + version + "</sparkle:version>";
    if (!link.isEmpty())
        xml += "<link>" + link + "</link>";
    if (!enclosure.isEmpty())
        xml += "<enclosure url=\"" + enclosure + "\" sparkle:version=\"" + version + "\" type=\"application/octet-stream\"/>";
    return xml + "</item>";
}

// The updater over the fake back end's feed, at version 1.2.0, on a fake clock and registry; records its
// offers and reports.
struct UpdaterHarness {
    // Answers only what serve registers and counts every request; the tests read that count to
    // prove how many fetches a check made.
    FakeHttpServer server;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeUpdaterRegistry> registry = std::make_shared<FakeUpdaterRegistry>();
    std::shared_ptr<DesktopUpdater> updater;
    // Each URL the updater offered, in signal order; an empty list means no update was offered.
    QList<QUrl> offers;
    // Each check report as its message and failed flag; background checks are expected to leave
    // this empty.
    QList<std::pair<QString, bool>> reports;

    // Builds the updater with the feed path under the fake server's base URL and 1.2.0 as the
    // running version, so feed entries at 1.2.0 or below must not be offered. Both signals are
    // connected before any check runs, so none is missed.
    UpdaterHarness()
    {
        updater = std::make_shared<DesktopUpdater>(DesktopUpdater::Dependencies{
            server.baseUrl() + QStringLiteral("/windows/appcast.xml"), QStringLiteral("1.2.0"), registry, time});
        QObject::connect(updater.get(), &DesktopUpdater::updateOffered,
                         [this](const AppcastItem &, const QUrl &url) { offers << url; });
        QObject::connect(updater.get(), &DesktopUpdater::checkReported,
                         [this](const QString &m, bool failed) { reports << std::make_pair(m, failed); });
    }
    // Registers a 200 XML reply for the feed path. Calling it again replaces the reply, as the
    // failure test does with on() and a 500.
    void serve(const QByteArray &body) { server.on("GET", "/windows/appcast.xml", FakeReply::text(200, body, "application/xml")); }
    int fetches() const { return server.count("GET", "/windows/appcast.xml"); }
};

// One table row: a feed body and the outcome expected from a single background check of it.
struct FeedCase {
    const char *name;
    QByteArray body;
    QString offered; // empty: no offer
    // Whether exactly one warning must be logged; false means none may be.
    bool warning;
};

TEST(DesktopUpdater, FeedTable)
{
    const QByteArray local = "http://127.0.0.1";
    // Rows to note: 1.10.0 beating 1.9.0 and 1.2.5 shows that versions compare part by part as
    // numbers, not as text. A plain http page on another host is passed over for the https
    // enclosure; when both are plain http elsewhere, nothing is offered and a warning is logged. A
    // suffixed version such as 1.3.0-beta counts as unreadable and warns instead of being offered.
    const QList<FeedCase> cases{
        {"newer with a release page", feedXml({itemXml("1.3.0", "https://vantrel.example/releases/1.3.0", "https://dl.example/z.exe")}),
         "https://vantrel.example/releases/1.3.0", false},
        {"newer with only an enclosure", feedXml({itemXml("1.3.0", "", "https://dl.example/z-1.3.0.exe")}),
         "https://dl.example/z-1.3.0.exe", false},
        {"the newest of several",
         feedXml({itemXml("1.2.5", "https://e.example/125", ""), itemXml("1.10.0", "https://e.example/1100", ""),
                  itemXml("1.9.0", "https://e.example/190", "")}),
         "https://e.example/1100", false},
        {"same version", feedXml({itemXml("1.2.0", "https://e.example/120", "")}), {}, false},
        {"older version", feedXml({itemXml("1.1.9", "https://e.example/119", "")}), {}, false},
        {"http link elsewhere falls back to the https enclosure",
         feedXml({itemXml("1.3.0", "http://elsewhere.example/page", "https://dl.example/z.exe")}), "https://dl.example/z.exe",
         false},
        {"only http links elsewhere",
         feedXml({itemXml("1.3.0", "http://elsewhere.example/page", "http://elsewhere.example/z.exe")}), {}, true},
        {"malformed feed", "<rss><channel><item>", {}, true},
        {"not a feed", "{\"version\": \"9.9.9\"}", {}, true},
        {"unreadable version", feedXml({itemXml("1.3.0-beta", "https://e.example/b", "")}), {}, true},
    };
    // Each row gets a cleared log and a fresh harness, so no row's server replies, throttle time
    // or warnings leak into the next.
    for (const FeedCase &c : cases) {
        LogCapture::clear();
        UpdaterHarness h;
        h.serve(c.body);
        runTask(h.updater->checkInBackground());
        // Only the first offer is compared. An empty string stands for no offer, matching the rows
        // whose offered field is left empty.
        EXPECT_EQ(h.offers.isEmpty() ? QString() : h.offers.first().toString(), c.offered) << c.name;
        EXPECT_EQ(LogCapture::entries(LogLevel::warning).size(), c.warning ? 1 : 0) << c.name << LogCapture::dump().toStdString();
        EXPECT_TRUE(h.reports.isEmpty()) << "a background check reports nothing: " << c.name;
        // Exactly one request means only the feed was fetched: the enclosure and page addresses
        // are offered, never downloaded.
        EXPECT_EQ(h.server.requests().size(), 1) << "no request reaches an enclosure: " << c.name;
    }
}

// A plain http link is accepted when it shares the feed's own loopback origin, unlike the http
// links on other hosts in the table. The page address is built from the server's base URL.
TEST(DesktopUpdater, AFeedLinkOnTheFeedsOwnOriginMayBeOpened)
{
    UpdaterHarness h;
    const QByteArray page = h.server.baseUrl().toUtf8() + "/releases/1.3.0";
    h.serve(feedXml({itemXml("1.3.0", page, "")}));
    runTask(h.updater->checkNow());
    ASSERT_EQ(h.offers.size(), 1);
    EXPECT_EQ(h.offers.first().toString(), QString::fromUtf8(page));
}

// A manual check always reports. When the feed holds only the running version, it reports an
// up-to-date message with the failed flag false. After the feed path is switched to an empty 500
// reply, a second report arrives with the flag true.
TEST(DesktopUpdater, CheckNowReportsUpToDateOrTheFailure)
{
    UpdaterHarness h;
    h.serve(feedXml({itemXml("1.2.0", "https://e.example/120", "")}));
    runTask(h.updater->checkNow());
    ASSERT_EQ(h.reports.size(), 1);
    EXPECT_EQ(h.reports[0], std::make_pair(QStringLiteral("Vantrel Zuzu is up to date."), false));
    h.server.on("GET", "/windows/appcast.xml", FakeReply::empty(500));
    runTask(h.updater->checkNow());
    ASSERT_EQ(h.reports.size(), 2);
    EXPECT_TRUE(h.reports[1].second);
}

TEST(DesktopUpdater, AFeedOverOneMebibyteIsRefused)
{
    UpdaterHarness h;
    QByteArray big = feedXml({itemXml("1.3.0", "https://e.example/130", "")});
    // Blanks are inserted just after the nine characters of <channel>, which keeps the XML well
    // formed. 1100 x 1024 = 1,126,400 bytes exceeds 1 MiB (1,048,576), so only the size can cause
    // the refusal.
    big.insert(big.indexOf("<channel>") + 9, QByteArray(1100 * 1024, ' '));
    h.serve(big);
    runTask(h.updater->checkInBackground());
    EXPECT_TRUE(h.offers.isEmpty());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("larger than 1 MiB"))) << LogCapture::dump().toStdString();
}

// The clock first moves 23 hours, too soon for another fetch. It then moves one more hour,
// reaching 24 hours after the first check, and the second fetch happens.
TEST(DesktopUpdater, BackgroundChecksAtMostOncePerDayOfTheRun)
{
    UpdaterHarness h;
    h.serve(feedXml({}));
    runTask(h.updater->checkInBackground());
    EXPECT_EQ(h.fetches(), 1);
    h.time->setWallClock(h.time->now().addSecs(23 * 3600));
    runTask(h.updater->checkInBackground());
    EXPECT_EQ(h.fetches(), 1);
    h.time->setWallClock(h.time->now().addSecs(3600));
    runTask(h.updater->checkInBackground());
    EXPECT_EQ(h.fetches(), 2);
    // A single registry write across three checks shows the updater is started on the first
    // background check and not again.
    EXPECT_EQ(h.registry->writes, 1) << "started once per run";
}

// When starting through the registry fails, the check stops before fetching, logs the warning and
// leaves lastBackgroundCheck empty, so the daily throttle does not block the next call. That call,
// with the registry working again, starts the updater and fetches.
TEST(DesktopUpdater, AFailingRegistryWarnsAndIsRetriedNextTime)
{
    UpdaterHarness h;
    h.serve(feedXml({}));
    h.registry->fail = true;
    runTask(h.updater->checkInBackground());
    EXPECT_FALSE(h.updater->isStarted());
    EXPECT_EQ(h.fetches(), 0);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("DesktopUpdater: could not start: "))) << LogCapture::dump().toStdString();
    EXPECT_EQ(h.updater->lastBackgroundCheck(), std::nullopt);
    h.registry->fail = false;
    runTask(h.updater->checkInBackground());
    EXPECT_TRUE(h.updater->isStarted());
    EXPECT_EQ(h.fetches(), 1);
}

TEST(DesktopUpdater, AFeedAddressMustBeHttpsOrLoopback)
{
    // Any https host starts. Plain http starts only on loopback, by address or as localhost.
    // Another scheme, or a string that is not a URL, makes start return false.
    const QList<std::pair<QString, bool>> cases{
        {QStringLiteral("https://downloads.vantrel.example"), true},
        {QStringLiteral("http://127.0.0.1:9"), true},
        {QStringLiteral("http://localhost:9"), true},
        {QStringLiteral("http://downloads.vantrel.example"), false},
        {QStringLiteral("ftp://127.0.0.1"), false},
        {QStringLiteral("not a url"), false},
    };
    for (const auto &[base, starts] : cases) {
        auto time = std::make_shared<FakeTime>();
        // Each row builds its own updater with fresh fakes, so one row's start cannot affect the
        // next.
        DesktopUpdater updater({base + QStringLiteral("/windows/appcast.xml"), QStringLiteral("1.0.0"),
                                std::make_shared<FakeUpdaterRegistry>(), time});
        EXPECT_EQ(updater.start(), starts) << base.toStdString();
    }
}

// A check still waiting for the feed when the container goes ends with it, without a word: its failure must not
// surface in whatever runs after it in the process. The check's job may still hold the updater.
TEST(DesktopUpdater, ACheckInFlightEndsQuietlyWithItsContainer)
{
    // Both entry points are run, since the background check and checkNow must each end quietly.
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "background check" : "check now");
        LogCapture::clear();
        // SilentServer records what it receives, how many connections it saw and how many it
        // closed; the later waits read these.
        SilentServer feed;
        auto time = std::make_shared<FakeTime>();
        AppSettings settings;
        settings.downloadsBaseUrl = feed.baseUrl();
        // The container runs on the fake clock with settings that point downloads at the silent
        // server and build info of 1.2.0 on windows, so the provider's updater fetches from that
        // server.
        auto container = std::make_unique<ProviderContainer>(onFakeTime(time, {
            overrideWithValue(appSettingsProvider, settings),
            overrideWithValue(appBuildInfoProvider, std::optional<AppBuildInfo>(AppBuildInfo{"1.2.0", "windows"})),
            overrideWithValue(updaterRegistryProvider, std::shared_ptr<UpdaterRegistry>(std::make_shared<FakeUpdaterRegistry>())),
        }));
        // The test keeps its own reference to the updater, so the updater outlives the container
        // reset below.
        const std::shared_ptr<DesktopUpdater> updater = container->read(desktopUpdaterProvider);
        QList<QString> reports;
        QObject::connect(updater.get(), &DesktopUpdater::checkReported, [&reports](const QString &m, bool) { reports << m; });
        bool finished = false;
        // The coroutine takes the updater by value, holding it for the whole check, and sets
        // finished only after the check's task has returned.
        QCoro::Task<void> job = [](std::shared_ptr<DesktopUpdater> u, bool background, bool &done) -> QCoro::Task<void> {
            QCoro::Task<void> check = background ? u->checkInBackground() : u->checkNow();
            co_await std::move(check);
            done = true;
        }(updater, background, finished);
        // Waiting for the request ensures the container is destroyed while the check is really
        // waiting on the feed.
        ASSERT_TRUE(waitUntil([&] { return !feed.received().isEmpty(); })) << "the feed was asked";

        container.reset();
        ASSERT_TRUE(waitUntil([&] { return finished; }));
        EXPECT_TRUE(LogCapture::entries(LogLevel::warning).isEmpty()) << LogCapture::dump().toStdString();
        EXPECT_TRUE(reports.isEmpty());
        // One closed connection shows the pending request was abandoned, not left open.
        EXPECT_TRUE(waitUntil([&] { return feed.closed() == 1; })) << "the request was given up";

        // A further check after the container is gone must not connect: the connection count stays
        // at the single one from before, and nothing is reported.
        runTask(updater->checkNow());
        EXPECT_EQ(feed.connections(), 1) << "no check after its container went";
        EXPECT_TRUE(reports.isEmpty());
    }
}

} // namespace

/*
 * Tests the desktop updater against a fake feed server: version comparison, how a feed becomes an
 * offer or a warning, background versus on-demand checks, size and address limits, the daily limit
 * and registry failures. Feeds are built from two small helpers and served on the harness's
 * loopback server. Results are read from the recorded signals, the captured log and the server's
 * request count. The background update rule's matrix follows at the end, run over the updater
 * harness with an empty feed.
 */
#include "app/shell/startup/background_update_rule.h"
#include "app/core/services/desktop_updater.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Wraps the given items in an RSS channel that declares the namespace prefix item() uses for its
// version fields.
QByteArray feed(const QList<QByteArray> &items)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" "
                     "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><title>Zuzu</title>";
    for (const QByteArray &item : items)
        xml += item;
    return xml + "</channel></rss>";
}

// An empty link or enclosure is left out, so a case can serve an item with only one of the two.
QByteArray item(const QByteArray &version, const QByteArray &link, const QByteArray &enclosure)
{
    QByteArray xml = "<item><title>Version " + version + "</title><sparkle:version>" + version + "</sparkle:version>";
    if (!link.isEmpty())
        xml += "<link>" + link + "</link>";
    if (!enclosure.isEmpty())
        xml += "<enclosure url=\"" + enclosure + "\" sparkle:version=\"" + version + "\" type=\"application/octet-stream\"/>";
    return xml + "</item>";
}

TEST(VersionCompare, Table)
{
    // Components compare as numbers, so 1.10.0 beats 1.9.9; a missing component equals zero and a
    // plus suffix is ignored; any non-numeric part, an empty string or an empty component gives
    // nullopt.
    const QList<std::tuple<const char *, const char *, std::optional<int>>> cases{
        {"1.2.0", "1.2.0", 0}, {"1.2", "1.2.0", 0}, {"1.10.0", "1.9.9", 1}, {"1.2.0", "1.2.1", -1},
        {"2", "1.99.99", 1}, {"1.2.0+45", "1.2.0", 0}, {"1.2.x", "1.2.0", std::nullopt}, {"", "1.0", std::nullopt},
        {"1..2", "1.0", std::nullopt}, {"v1.2", "1.2", std::nullopt}, {"1.2.0-beta", "1.2.0", std::nullopt},
    };
    for (const auto &[a, b, expected] : cases)
        EXPECT_EQ(compareVersions(QString::fromLatin1(a), QString::fromLatin1(b)), expected) << a << " vs " << b;
}

// Records each offer's URL and each check report, so tests judge the updater only by what it
// signals.
struct UpdaterHarness {
    FakeHttpServer server;
    std::unique_ptr<ShellContext> context;
    std::shared_ptr<DesktopUpdater> updater;
    QList<QUrl> offers;
    QList<std::pair<QString, bool>> reports;

    explicit UpdaterHarness(std::vector<ProviderOverride> extra = {})
    {
        context = std::make_unique<ShellContext>(server.baseUrl(), std::move(extra));
        updater = context->container->read(desktopUpdaterProvider);
        QObject::connect(updater.get(), &DesktopUpdater::updateOffered, [this](const AppcastItem &, const QUrl &url) { offers << url; });
        QObject::connect(updater.get(), &DesktopUpdater::checkReported,
                         [this](const QString &m, bool failed) { reports << std::make_pair(m, failed); });
    }
    void serve(const QByteArray &body) { server.on("GET", "/windows/appcast.xml", FakeReply::text(200, body, "application/xml")); }
    int fetches() const { return server.count("GET", "/windows/appcast.xml"); }
};

struct FeedCase {
    const char *name;
    QByteArray body;
    QString offered; // empty: no offer
    bool warning;
};

TEST(DesktopUpdater, FeedTable)
{
    const QByteArray local = "http://127.0.0.1";
    // The rows treat 1.2.0 as the running version, so same and older items give no offer and no
    // warning. A link is preferred over an enclosure, and the newest item wins by numeric
    // comparison. A plain-http link to another host falls back to an https enclosure. A feed that
    // can't be read, or that yields no acceptable address, logs exactly one warning.
    const QList<FeedCase> cases{
        {"newer with a release page", feed({item("1.3.0", "https://vantrel.example/releases/1.3.0", "https://dl.example/z.exe")}),
         "https://vantrel.example/releases/1.3.0", false},
        {"newer with only an enclosure", feed({item("1.3.0", "", "https://dl.example/z-1.3.0.exe")}),
         "https://dl.example/z-1.3.0.exe", false},
        {"the newest of several", feed({item("1.2.5", "https://e.example/125", ""), item("1.10.0", "https://e.example/1100", ""),
                                        item("1.9.0", "https://e.example/190", "")}),
         "https://e.example/1100", false},
        {"same version", feed({item("1.2.0", "https://e.example/120", "")}), {}, false},
        {"older version", feed({item("1.1.9", "https://e.example/119", "")}), {}, false},
        {"http link elsewhere falls back to the https enclosure",
         feed({item("1.3.0", "http://elsewhere.example/page", "https://dl.example/z.exe")}), "https://dl.example/z.exe", false},
        {"only http links elsewhere", feed({item("1.3.0", "http://elsewhere.example/page", "http://elsewhere.example/z.exe")}),
         {}, true},
        {"malformed feed", "<rss><channel><item>", {}, true},
        {"not a feed", "{\"version\": \"9.9.9\"}", {}, true},
        {"unreadable version", feed({item("1.3.0-beta", "https://e.example/b", "")}), {}, true},
    };
    for (const FeedCase &c : cases) {
        LogCapture::clear();
        UpdaterHarness h;
        h.serve(c.body);
        runTask(h.updater->checkInBackground());
        EXPECT_EQ(h.offers.isEmpty() ? QString() : h.offers.first().toString(), c.offered) << c.name;
        EXPECT_EQ(LogCapture::entries(LogLevel::warning).size(), c.warning ? 1 : 0) << c.name << LogCapture::dump().toStdString();
        // Background checks never emit checkReported, whatever the outcome.
        EXPECT_TRUE(h.reports.isEmpty()) << "a background check reports nothing: " << c.name;
        // One request per case means only the feed is fetched; an offered enclosure is never
        // downloaded by the check.
        EXPECT_EQ(h.server.requests().size(), 1) << "no request reaches an enclosure: " << c.name;
    }
}

TEST(DesktopUpdater, AFeedLinkOnTheFeedsOwnOriginMayBeOpened)
{
    UpdaterHarness h;
    // The page sits on the server's own plain-http loopback origin, which is accepted although
    // plain http to another host is not.
    const QByteArray page = h.server.baseUrl().toUtf8() + "/releases/1.3.0";
    h.serve(feed({item("1.3.0", page, "")}));
    runTask(h.updater->checkNow());
    ASSERT_EQ(h.offers.size(), 1);
    EXPECT_EQ(h.offers.first().toString(), QString::fromUtf8(page));
}

TEST(DesktopUpdater, CheckNowReportsUpToDateOrTheFailure)
{
    UpdaterHarness h;
    h.serve(feed({item("1.2.0", "https://e.example/120", "")}));
    runTask(h.updater->checkNow());
    ASSERT_EQ(h.reports.size(), 1);
    EXPECT_EQ(h.reports[0], std::make_pair(QStringLiteral("Vantrel Zuzu is up to date."), false));
    // Registering the path again changes its reply, so the second check meets a server error and
    // reports it as a failure.
    h.server.on("GET", "/windows/appcast.xml", FakeReply::empty(500));
    runTask(h.updater->checkNow());
    ASSERT_EQ(h.reports.size(), 2);
    EXPECT_TRUE(h.reports[1].second);
}

TEST(DesktopUpdater, AFeedOverOneMebibyteIsRefused)
{
    UpdaterHarness h;
    QByteArray big = feed({item("1.3.0", "https://e.example/130", "")});
    // 9 is the length of "<channel>", so 1100 KiB of spaces go just inside the channel: the XML
    // stays well formed but the body exceeds 1 MiB (1024 KiB).
    big.insert(big.indexOf("<channel>") + 9, QByteArray(1100 * 1024, ' '));
    h.serve(big);
    runTask(h.updater->checkInBackground());
    EXPECT_TRUE(h.offers.isEmpty());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("larger than 1 MiB"))) << LogCapture::dump().toStdString();
}

TEST(DesktopUpdater, BackgroundChecksAtMostOncePerDayOfTheRun)
{
    UpdaterHarness h;
    h.serve(feed({}));
    runTask(h.updater->checkInBackground());
    EXPECT_EQ(h.fetches(), 1);
    // The wall clock is 23 h past the first check, still inside the interval, so no fetch happens.
    h.context->time->setWallClock(h.context->time->now().addSecs(23 * 3600));
    runTask(h.updater->checkInBackground());
    EXPECT_EQ(h.fetches(), 1);
    // One more hour makes 24 h in all, enough for a second fetch.
    h.context->time->setWallClock(h.context->time->now().addSecs(3600));
    runTask(h.updater->checkInBackground());
    EXPECT_EQ(h.fetches(), 2);
    // The registry is written only on the first start, however many checks follow.
    EXPECT_EQ(h.context->registry->writes, 1) << "started once per run";
}

TEST(DesktopUpdater, AFailingRegistryWarnsAndIsRetriedNextTime)
{
    UpdaterHarness h;
    h.serve(feed({}));
    h.context->registry->fail = true;
    runTask(h.updater->checkInBackground());
    EXPECT_FALSE(h.updater->isStarted());
    EXPECT_EQ(h.fetches(), 0);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("DesktopUpdater: could not start: "))) << LogCapture::dump().toStdString();
    // A failed start leaves no recorded check time, so the once-a-day limit does not block the
    // retry.
    EXPECT_EQ(h.updater->lastBackgroundCheck(), std::nullopt);
    h.context->registry->fail = false;
    runTask(h.updater->checkInBackground());
    EXPECT_TRUE(h.updater->isStarted());
    EXPECT_EQ(h.fetches(), 1);
}

TEST(DesktopUpdater, AFeedAddressMustBeHttpsOrLoopback)
{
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
        // Built directly rather than through a container: feed address, running version, a fake
        // registry and the fake clock.
        DesktopUpdater updater({base + QStringLiteral("/windows/appcast.xml"), QStringLiteral("1.0.0"),
                                std::make_shared<FakeUpdaterRegistry>(), time});
        EXPECT_EQ(updater.start(), starts) << base.toStdString();
    }
}

// Columns: session status, whether the learner is a pupil, the workstation answer (nullopt for an
// unreadable one) and whether the feed should be fetched.
struct RuleCase {
    SessionStatus status;
    bool pupil;
    std::optional<bool> workstation;
    bool fetches;
};

TEST(BackgroundUpdateRule, Matrix)
{
    using S = SessionStatus;
    const QList<RuleCase> cases{
        {S::unauthenticated, false, false, true},  {S::unauthenticated, false, true, false},
        {S::unauthenticated, false, std::nullopt, false},
        {S::ready, false, false, true},            {S::ready, false, true, false},
        {S::ready, false, std::nullopt, false},    {S::ready, true, false, false},
        {S::ready, true, true, false},             {S::authenticating, false, false, false},
        {S::authenticating, true, false, false},   {S::needsBasicInfo, false, false, false},
        {S::needsAvatar, false, false, false},     {S::needsStudentOnboarding, true, false, false},
    };
    for (const RuleCase &c : cases) {
        const AsyncValue<bool> workstation = c.workstation ? AsyncValue<bool>::data(*c.workstation)
                                                           : AsyncValue<bool>::error(QStringLiteral("unreadable"));
        UpdaterHarness h({overrideWithValue(isClassroomWorkstationProvider, workstation)});
        // With an empty feed, a fetch, when one happens, ends without an offer.
        h.serve(feed({}));
        SessionState state;
        state.status = c.status;
        state.isStudent = c.pupil;
        EXPECT_EQ(shouldCheckForUpdatesInBackground(state, c.workstation), c.fetches);
        runBackgroundUpdateRule(*h.context->container, state);
        // A real-socket fetch needs the event loop turning; rows expecting no fetch only flush the
        // fake clocks.
        if (c.fetches) {
            QDeadlineTimer deadline(5000);
            while (h.fetches() == 0 && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } else {
            FakeTime::flush();
        }
        EXPECT_EQ(h.fetches(), c.fetches ? 1 : 0) << int(c.status) << " pupil " << c.pupil;
    }
}

TEST(BackgroundUpdateRule, WaitsForTheWorkstationSettingToBeRead)
{
    // The real setting over a machine without the file: a home computer, known only after the read.
    QTemporaryDir dir;
    // A reader over a file that does not exist: the rule can fetch only after this read has
    // resolved to not a workstation.
    const auto reader = std::make_shared<const ClassroomWorkstationReader>(dir.filePath(QStringLiteral("classroom.json")));
    UpdaterHarness h({overrideWithValue(classroomWorkstationReaderProvider, reader)});
    h.serve(feed({}));
    runBackgroundUpdateRule(*h.context->container, SessionState::unauthenticated());
    QDeadlineTimer deadline(5000);
    while (h.fetches() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(h.fetches(), 1);
}

} // namespace

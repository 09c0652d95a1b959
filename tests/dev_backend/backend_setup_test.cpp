/*
 * Tests how the dev backend is set up. BackendAddresses::fromEnv accepts env maps only when every
 * address is on this machine and the ports fit together. BackendOptions::parse reads the command
 * line and fills defaults. DevBackend::start refuses a busy port or a data file of a newer schema
 * version, and leaves that file untouched. Further tests cover FakeHttpServer delays on fake
 * timers, the seed table's layout, and the scripts/backend help text, which must name every option
 * from BackendOptions::usage.
 */
#include "app/core/db/sqlite_connection.h"
#include "dev_backend/backend_addresses.h"
#include "dev_backend/backend_options.h"
#include "dev_backend/backend_store.h"
#include "dev_backend/dev_backend.h"
#include "fake_backend/fake_http_server.h"
#include "tests/support/build_paths.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A baseline that fromEnv accepts; each refused case changes one key of it.
EnvMap devEnv()
{
    return EnvMap{{QStringLiteral("API_BASE_URL"), QStringLiteral("http://127.0.0.1:8787")},
                  {QStringLiteral("WS_BASE_URL"), QStringLiteral("ws://127.0.0.1:8788/ws")},
                  {QStringLiteral("NTP_SERVER"), QStringLiteral("127.0.0.1:12123")},
                  {QStringLiteral("IDENTITY_BASE_URL"), QStringLiteral("http://127.0.0.1:8787/identity/v1")},
                  {QStringLiteral("REACHABILITY_PUBLIC_ENDPOINTS"), QStringLiteral("http://127.0.0.1:8787/health")}};
}
} // namespace

TEST(DevBackendSetupTest, EnvFileAddressesMustStayOnThisMachine)
{
    // Ports come from the URLs, and identityPrefix is the path of IDENTITY_BASE_URL.
    const auto good = BackendAddresses::fromEnv(devEnv());
    ASSERT_TRUE(good.has_value()) << good.error().toStdString();
    EXPECT_EQ(good->httpPort, 8787);
    EXPECT_EQ(good->wsPort, 8788);
    EXPECT_EQ(good->ntpPort, 12123);
    EXPECT_EQ(good->identityPrefix, QStringLiteral("/identity/v1"));

    // Each entry sets one key, and message is a substring the error must contain, usually the bad
    // host or the key's name. Several rules show up here. The WS port must differ from the API
    // port. The identity URL must use the API port. Keys absent from the baseline are still
    // checked, each entry of the comma-separated reachability list is checked, and an empty value
    // counts as missing.
    const struct {
        const char *key;
        const char *value;
        const char *message; // a part of the refusal
    } refused[] = {
        {"API_BASE_URL", "http://10.0.0.5:8787", "10.0.0.5"},
        {"API_BASE_URL", "https://api.vantrel.invalid", "API_BASE_URL"},
        {"WS_BASE_URL", "ws://127.0.0.1:8787/ws", "port of its own"},
        {"WS_BASE_URL", "ws://192.168.1.2:8788/ws", "192.168.1.2"},
        {"NTP_SERVER", "pool.ntp.org:123", "NTP_SERVER"},
        {"NTP_SERVER", "127.0.0.1:99999", "NTP_SERVER"},
        {"IDENTITY_BASE_URL", "http://127.0.0.1:9000/identity", "port of API_BASE_URL"},
        {"GOOGLE_AUTH_URL", "https://accounts.example.org/auth", "GOOGLE_AUTH_URL"},
        {"WEBSITE_BASE_URL", "https://www.vantrel.invalid", "WEBSITE_BASE_URL"},
        {"SUPPORT_CHAT_URL", "http://10.0.0.7:8787/chat/", "10.0.0.7"},
        {"REACHABILITY_PUBLIC_ENDPOINTS", "http://127.0.0.1:8787/health,https://1.1.1.1", "1.1.1.1"},
        {"API_BASE_URL", "", "API_BASE_URL is missing"},
    };
    for (const auto &c : refused) {
        EnvMap env = devEnv();
        // insert replaces the baseline value when the key already exists.
        env.insert(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        const auto addresses = BackendAddresses::fromEnv(env);
        ASSERT_FALSE(addresses.has_value()) << c.key << "=" << c.value;
        EXPECT_TRUE(addresses.error().contains(QString::fromLatin1(c.message))) << addresses.error().toStdString();
    }
}

TEST(DevBackendSetupTest, CommandLine)
{
    const auto full = BackendOptions::parse({QStringLiteral("--env"), QStringLiteral("dev.env"), QStringLiteral("--data"),
                                             QStringLiteral("/tmp/x"), QStringLiteral("--require-version"), QStringLiteral("1.2.0"),
                                             QStringLiteral("--token-seconds"), QStringLiteral("30"), QStringLiteral("--opponent-delay"),
                                             QStringLiteral("8")});
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->requireVersion, std::optional<QString>(QStringLiteral("1.2.0")));
    EXPECT_EQ(full->tokenSeconds, 30);
    // --lockout-seconds was not given, so it takes the default 300.
    EXPECT_EQ(full->lockoutSeconds, 300);
    EXPECT_EQ(full->opponentDelaySeconds, 8);
    // Without --opponent-delay the delay defaults to 2 s.
    EXPECT_EQ(BackendOptions::parse({QStringLiteral("--env"), QStringLiteral("a")})->opponentDelaySeconds, 2);

    // Each list must be refused: no arguments, --env without its value, and values or options that
    // parse does not accept.
    for (const QStringList &bad : {QStringList{}, QStringList{QStringLiteral("--env")},
                                   QStringList{QStringLiteral("--env"), QStringLiteral("a"), QStringLiteral("--offer-version"), QStringLiteral("new")},
                                   QStringList{QStringLiteral("--env"), QStringLiteral("a"), QStringLiteral("--lockout-seconds"), QStringLiteral("-5")},
                                   QStringList{QStringLiteral("--env"), QStringLiteral("a"), QStringLiteral("--opponent-delay"), QStringLiteral("soon")},
                                   QStringList{QStringLiteral("--env"), QStringLiteral("a"), QStringLiteral("--port"), QStringLiteral("1")}})
        EXPECT_FALSE(BackendOptions::parse(bad).has_value()) << bad.join(QLatin1Char(' ')).toStdString();
}

TEST(DevBackendSetupTest, BusyPortAndForeignDataFileAreRefused)
{
    QTemporaryDir dir;
    const auto time = std::make_shared<FakeTime>();
    // The aliasing constructor shares ownership with time while pointing at the same FakeTime
    // through its TimerFactory base.
    const std::shared_ptr<TimerFactory> timers(time, time.get());
    QTcpServer squatter;
    // Port 0 lets the system pick a free port, which the squatter then holds, so start must find
    // it busy.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    BackendAddresses addresses;
    addresses.httpPort = squatter.serverPort();
    // The last Setup member is a callback taking a QString; here it does nothing.
    DevBackend busy(DevBackend::Setup{BackendOptions{.dataDir = dir.path()}, addresses, time.get(), timers, [](const QString &) {}});
    const auto started = busy.start();
    ASSERT_FALSE(started.has_value());
    EXPECT_TRUE(started.error().contains(QStringLiteral("busy"))) << started.error().toStdString();

    // A file of a newer version stays as it is.
    const QString old = dir.filePath(QStringLiteral("old"));
    QDir().mkpath(old);
    {
        SqliteConnection db;
        db.open(QDir(old).filePath(QStringLiteral("dev-backend.sqlite")));
        db.exec(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
        // A user_version above BackendStore::kSchemaVersion marks the file as written by a newer
        // schema.
        db.setUserVersion(BackendStore::kSchemaVersion + 7);
    }
    DevBackend refused(DevBackend::Setup{BackendOptions{.dataDir = old}, BackendAddresses{}, time.get(), timers, [](const QString &) {}});
    const auto opened = refused.start();
    ASSERT_FALSE(opened.has_value());
    EXPECT_TRUE(opened.error().contains(QStringLiteral("version"))) << opened.error().toStdString();
    SqliteConnection check;
    check.open(QDir(old).filePath(QStringLiteral("dev-backend.sqlite")));
    // After the refusal the version and the kept table are unchanged, so start neither migrated
    // nor wiped the file.
    EXPECT_EQ(check.userVersion(), BackendStore::kSchemaVersion + 7);
    EXPECT_FALSE(check.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'kept'")).empty());
}

TEST(DevBackendSetupTest, DelayedRepliesWaitOnTheGivenTimers)
{
    FakeTime time;
    FakeHttpServer server;
    // Reply delays now run on the fake clock instead of real timers.
    server.setTimers(&time);
    // An hour: on real timers the reply would never come within the wait below.
    server.on(QStringLiteral("GET"), QStringLiteral("/slow"), FakeReply::json(200, QJsonObject()).after(std::chrono::hours(1)));
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/slow"))));
    // Waits until the server has the request, so its delay is scheduled before the clock moves.
    ASSERT_TRUE(waitUntil([&] { return server.count(QStringLiteral("GET"), QStringLiteral("/slow")) == 1; }));
    FakeTime::flush();
    EXPECT_FALSE(reply->isFinished());

    // Moving the fake clock by the full hour releases the delayed reply.
    time.advance(std::chrono::hours(1));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // The reply is deleted through the event loop rather than directly.
    reply->deleteLater();
}

TEST(DevBackendSetupTest, TheSeedTableTellsTheOpponentsDelayInLinesOfSensibleLength)
{
    QTemporaryDir dir;
    const auto time = std::make_shared<FakeTime>();
    const std::shared_ptr<TimerFactory> timers(time, time.get());
    // opponentDelaySeconds 8 replaces the default of 2.
    DevBackend backend(DevBackend::Setup{BackendOptions{.dataDir = dir.path(), .opponentDelaySeconds = 8}, BackendAddresses{},
                                         time.get(), timers, [](const QString &) {}});
    ASSERT_TRUE(backend.start().has_value());
    const QStringList lines = backend.seedTable().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Exactly one line gives the 8 s delay, and none keeps the 2 s default.
    EXPECT_EQ(lines.filter(QStringLiteral("accepts after 8 s")).size(), 1) << backend.seedTable().toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("accepts after 2 s")).isEmpty());
    // Only a line with a long description of its own runs long; the others keep to a terminal's width, their
    // columns lined up under the heading's when their cells fit.
    const qsizetype nameColumn = lines.first().indexOf(QStringLiteral("name"));
    for (const QString &line : lines) {
        if (line.contains(QStringLiteral("Winter Tournament")))
            continue;
        // Lines other than the long-description one stay within 160 characters.
        EXPECT_LE(line.size(), 160) << line.toStdString();
        if (line.startsWith(QStringLiteral("tuning "))) {
            EXPECT_EQ(line.indexOf(QStringLiteral("Raduza Dired tuning row")), nameColumn) << line.toStdString();
        }
    }
}

TEST(DevBackendSetupTest, TheBackendScriptsHelpNamesEveryOptionOfTheBackend)
{
    QProcess script;
    // Runs the script from the source tree with bash and gives it 30 s to print its help.
    script.start(QStringLiteral("bash"), {sourcePath(QStringLiteral("scripts/backend")), QStringLiteral("--help")});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0);
    const QString help = QString::fromUtf8(script.readAllStandardOutput());
    // The script serves the addresses of its own env file: --env is the one option it does not pass on.
    QStringList options;
    // Collects every long option in the usage text, skipping --env, which the script does not pass
    // on.
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("--[a-z-]+")).globalMatch(BackendOptions::usage()))
        if (m.captured() != QLatin1String("--env"))
            options << m.captured();
    // At least eight options, so an empty or truncated usage text cannot pass this check by
    // matching nothing.
    ASSERT_GE(options.size(), 8);
    for (const QString &option : options)
        EXPECT_TRUE(help.contains(option)) << option.toStdString();
}

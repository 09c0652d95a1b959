/*
 * Builds and starts the development backend. start picks the data folder, using a temporary one
 * when none is given, opens the HTTP, WebSocket and network-time listeners, assembles the feature
 * modules, opens the store with the schema of the shared services and every module, and wires the
 * router and the request log into the HTTP server. Modules then install their routes, seeds run
 * when the stored version is behind, and every module describes its seeds. Everything lives in one
 * heap-allocated State whose callbacks capture a raw pointer to it; the accessors return 0 or
 * empty text for a listener start never created.
 */
#include "dev_backend/dev_backend.h"

#include "app/core/db/database_exception.h"
#include "app/core/services/app_clock.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/timer_factory.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_store.h"
#include "dev_backend/modules/account_module.h"
#include "dev_backend/modules/competition_module.h"
#include "dev_backend/modules/health_module.h"
#include "dev_backend/modules/identity_module.h"
#include "dev_backend/modules/leaderboard_module.h"
#include "dev_backend/modules/live_module.h"
#include "dev_backend/modules/online/duel_game_server.h"
#include "dev_backend/modules/online/match_hub.h"
#include "dev_backend/modules/online/race_game_server.h"
#include "dev_backend/modules/online_play_module.h"
#include "dev_backend/modules/school_module.h"
#include "dev_backend/modules/support_module.h"
#include "dev_backend/modules/sync_module.h"
#include "dev_backend/modules/weekly_quiz_module.h"
#include "dev_backend/progress_store.h"
#include "dev_backend/seed_table.h"
#include "dev_backend/token_service.h"
#include "dev_backend/user_store.h"
#include "fake_backend/fake_http_server.h"
#include "fake_backend/fake_sntp_server.h"
#include "fake_backend/fake_ws_server.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

// Members are destroyed in reverse order, so the modules, context and listeners go before the
// services and the store, and the temporary folder is removed after the store is destroyed.
struct DevBackend::State {
    Setup setup;
    SystemWallClock systemClock;
    SystemClock systemMonotonic;
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder;
    BackendStore store;
    std::unique_ptr<TokenService> tokens;
    std::unique_ptr<UserStore> users;
    std::unique_ptr<ProgressStore> progress;
    BackendRouter router;
    SeedTable seeds;
    std::unique_ptr<FakeHttpServer> http;
    std::unique_ptr<FakeWsServer> ws;
    std::unique_ptr<FakeSntpServer> sntp;
    std::unique_ptr<BackendContext> context;
    std::vector<std::unique_ptr<BackendModule>> modules;
    QHash<const void *, qint64> started; // request → monotonic start, for the time in the log line
    QElapsedTimer uptime;

    // Falls back to the system clock held in State, so the returned reference stays valid as long
    // as State does.
    const WallClock &clock() const { return setup.clock ? *setup.clock : systemClock; }
    const AppClock &monotonic() const { return setup.monotonic ? *setup.monotonic : systemMonotonic; }
    void log(const QString &line) const { setup.log(line); }
};

DevBackend::DevBackend(Setup setup) : state_(std::make_unique<State>())
{
    state_->setup = std::move(setup);
    // With this default every log call can go ahead without checking for a listener.
    if (!state_->setup.log) {
        state_->setup.log = [](const QString &line) {
            QTextStream err(stderr);
            err << line << '\n';
        };
    }
}

DevBackend::~DevBackend() = default;

std::expected<void, QString> DevBackend::start()
{
    State &s = *state_;
    const BackendAddresses &addresses = s.setup.addresses;
    s.uptime.start();
    // Checked first because both servers and the BackendContext are handed the factory and would
    // otherwise get a null one.
    if (!s.setup.timers)
        return std::unexpected(QStringLiteral("no timer factory was given"));

    s.folder = s.setup.options.dataDir;
    // An empty dataDir gives a throwaway folder, which is deleted with the QTemporaryDir when
    // State is destroyed.
    if (s.folder.isEmpty()) {
        s.temporary = std::make_unique<QTemporaryDir>();
        if (!s.temporary->isValid())
            return std::unexpected(QStringLiteral("cannot create a temporary data folder"));
        s.folder = s.temporary->path();
    }

    // The listeners are opened before the store, so a busy port fails before any data file is
    // created or opened.
    s.http = std::make_unique<FakeHttpServer>(addresses.httpPort);
    if (!s.http->isListening())
        return std::unexpected(QStringLiteral("port %1 of 127.0.0.1 is busy (REST)").arg(addresses.httpPort));
    s.ws = std::make_unique<FakeWsServer>(addresses.wsPort);
    if (!s.ws->isListening())
        return std::unexpected(QStringLiteral("port %1 of 127.0.0.1 is busy (WebSocket)").arg(addresses.wsPort));
    s.sntp = std::make_unique<FakeSntpServer>(addresses.ntpPort);
    if (!s.sntp->isListening())
        return std::unexpected(QStringLiteral("UDP port %1 of 127.0.0.1 is busy (network time)").arg(addresses.ntpPort));
    s.http->setRecording(false);
    s.http->setTimers(s.setup.timers.get());
    s.ws->setTimers(s.setup.timers.get());

    // Created before the account module because that module keeps a reference to the identity
    // service; the reference stays valid because s.modules owns the identity module for the
    // lifetime of State.
    auto identity = std::make_unique<IdentityModule>(*s.http, addresses);
    auto account = std::make_unique<AccountModule>(identity->service());
    // The order of s.modules is the order used for the schema, install, seed and describeSeeds,
    // since each of those loops walks this list.
    s.modules.push_back(std::make_unique<HealthModule>());
    s.modules.push_back(std::move(identity));
    s.modules.push_back(std::move(account));
    s.modules.push_back(std::make_unique<SchoolModule>());
    s.modules.push_back(std::make_unique<SyncModule>());
    s.modules.push_back(std::make_unique<LeaderboardModule>());
    // After the modules whose learners its seeded scores belong to.
    s.modules.push_back(std::make_unique<WeeklyQuizModule>());
    s.modules.push_back(std::make_unique<LiveModule>());
    s.modules.push_back(std::make_unique<CompetitionModule>());
    // Each game server is registered under a name with a factory that builds a server from the
    // context, the match hub and the scripted opponent.
    auto online = std::make_unique<OnlinePlayModule>();
    online->addGameServer(QStringLiteral("raduza_dired"), [](BackendContext &context, MatchHub &hub, ScriptedOpponent &opponent) {
        return std::make_unique<DuelGameServer>(context, hub, opponent);
    });
    online->addGameServer(QStringLiteral("speed_race"), [](BackendContext &context, MatchHub &hub, ScriptedOpponent &opponent) {
        return std::make_unique<RaceGameServer>(context, hub, opponent);
    });
    // The reference is taken before the move so the hub can be reached after install; moving the
    // unique_ptr leaves the module object where it is.
    OnlinePlayModule &onlinePlay = *online;
    s.modules.push_back(std::move(online));
    s.modules.push_back(std::make_unique<SupportModule>());

    // Every table statement is gathered before open, so a single pass creates whatever a new or
    // older file lacks.
    QStringList schema = TokenService::schema() + UserStore::schema() + ProgressStore::schema();
    for (const auto &module : s.modules)
        schema += module->schema();
    if (const auto opened = s.store.open(s.folder, schema); !opened)
        return std::unexpected(opened.error());
    const auto secret = TokenService::loadOrCreateSecret(s.folder);
    if (!secret)
        return std::unexpected(secret.error());

    s.tokens = std::make_unique<TokenService>(s.store.db(), *secret, s.clock());
    s.users = std::make_unique<UserStore>(s.store.db(), s.clock());
    s.progress = std::make_unique<ProgressStore>(s.store.db());
    // Callbacks capture this pointer rather than the reference s; State sits on the heap behind
    // state_, so its address does not change while the backend exists.
    State *raw = &s;
    s.context = std::make_unique<BackendContext>(BackendContext{s.store.db(), *s.tokens, *s.users, *s.progress, s.router,
                                                                *s.http, *s.ws, s.clock(), s.monotonic(), *s.setup.timers,
                                                                s.setup.options, addresses, s.seeds,
                                                                [raw](const QString &line) { raw->log(line); }, {}});

    s.router.setApiPrefix(addresses.apiPrefix);
    s.router.setRequiredVersion(s.setup.options.requireVersion);
    s.router.setOnFailure([raw](const QString &failure) { raw->log(QStringLiteral("request failed: ") + failure); });
    // Requests reach the router through the fallback, so every REST and site route is answered by
    // dispatch.
    s.http->setFallback([raw](const RecordedRequest &request) { return raw->router.dispatch(request); });
    // Each request's start is stored under the address of its request object and taken out again
    // when the reply goes out.
    QObject::connect(s.http.get(), &FakeHttpServer::requestReceived, s.http.get(),
                     [raw](const RecordedRequest &request) { raw->started.insert(&request, raw->uptime.elapsed()); });
    QObject::connect(s.http.get(), &FakeHttpServer::replied, s.http.get(), [raw](const RecordedRequest &request, int status) {
        // The request object of the same call, unless it was answered late (then no duration).
        const qint64 begun = raw->started.take(&request);
        raw->log(QStringLiteral("%1 %2 %3 %4 %5ms")
                     .arg(raw->clock().now().toString(QStringLiteral("HH:mm:ss")), request.method, request.path)
                     .arg(status)
                     .arg(begun > 0 ? raw->uptime.elapsed() - begun : 0));
    });

    // Installing can throw DatabaseException, which is turned into a start failure instead of
    // escaping.
    try {
        for (const auto &module : s.modules)
            module->install(*s.context);
        // The seed source falls back to randomMatchSeed whenever the given function returns no
        // value.
        if (s.setup.matchSeeds)
            onlinePlay.hub()->setSeedSource([seeds = s.setup.matchSeeds]() { return seeds().value_or(randomMatchSeed()); });
    } catch (const DatabaseException &error) {
        return std::unexpected(QStringLiteral("cannot prepare the data: ") + error.message());
    }
    // A new file gets every seed; a kept file of an older version the seeds it lacks.
    if (s.store.needsSeeds()) {
        // Read before seeding, because seedAndRaise replaces the stored version; a new file
        // (version 0) is seeded without the upgrade line in the log.
        const int from = s.store.storedVersion();
        // Every module's seed runs inside the single transaction of seedAndRaise, so a failing
        // module leaves the file at its old version.
        const auto seeded = s.store.seedAndRaise([raw]() {
            for (const auto &module : raw->modules)
                module->seed(*raw->context);
        });
        if (!seeded)
            return std::unexpected(seeded.error());
        if (from > 0)
            s.log(QStringLiteral("data file upgraded from version %1 to %2").arg(from).arg(BackendStore::kSchemaVersion));
    }
    try {
        // Runs on every start, whether or not seeds ran, after install and seeding.
        for (const auto &module : s.modules)
            module->describeSeeds(*s.context);
    } catch (const DatabaseException &error) {
        return std::unexpected(QStringLiteral("cannot prepare the data: ") + error.message());
    }
    return {};
}

// The port accessors give 0 when start did not get as far as creating that listener.
quint16 DevBackend::httpPort() const { return state_->http ? state_->http->port() : 0; }
quint16 DevBackend::wsPort() const { return state_->ws ? state_->ws->port() : 0; }
int DevBackend::socketsBeforeRequest() const
{
    return (state_->http ? state_->http->socketsBeforeRequest() : 0) + (state_->ws ? state_->ws->socketsBeforeUpgrade() : 0);
}
quint16 DevBackend::ntpPort() const { return state_->sntp ? state_->sntp->port() : 0; }
QString DevBackend::apiBaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(httpPort()).arg(state_->setup.addresses.apiPrefix);
}
QString DevBackend::wsBaseUrl() const
{
    return QStringLiteral("ws://127.0.0.1:%1%2").arg(wsPort()).arg(state_->setup.addresses.wsPath);
}
QString DevBackend::dataDir() const { return state_->folder; }
QString DevBackend::seedTable() const { return state_->seeds.text(); }

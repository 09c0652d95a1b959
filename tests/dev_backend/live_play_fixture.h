#pragma once

#include "tests/dev_backend/dev_backend_fixture.h"

#include "app/core/network/web_socket_client_impl.h"
#include "app/core/services/vantrel_ws_service.h"
#include "dev_backend/modules/online/scripted_opponent.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_network_info.h"

#include <QJsonArray>

#include <chrono>
#include <functional>

// Two personal learners with the program's own REST client and live connection each, on the development backend.
class LivePlayFixture : public DevBackendFixture {
protected:
    struct Learner {
        QTemporaryDir dir;
        std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
        std::unique_ptr<PreferencesStore> prefs;
        std::shared_ptr<IdentityClient> identity;
        std::shared_ptr<TokenManager> tokens;
        std::shared_ptr<APIClient> api;
        std::shared_ptr<VantrelWsService> ws;
        QString id;
        QList<QJsonObject> events;
        Subscription subscription;

        QList<QJsonObject> dataOf(const QString &event) const
        {
            QList<QJsonObject> out;
            for (const QJsonObject &e : events)
                if (e.value(QStringLiteral("event")).toString() == event)
                    out << e.value(QStringLiteral("data")).toObject();
            return out;
        }
        QJsonValue get(const QString &path)
        {
            auto task = api->get(path);
            return runTask(std::move(task));
        }
        QJsonValue post(const QString &path, const QJsonValue &body = QJsonObject())
        {
            auto task = api->post(path, body);
            return runTask(std::move(task));
        }
        QStringList onlineIds()
        {
            QStringList ids;
            for (const QJsonValue &p : get(QStringLiteral("/players/online"))[QStringLiteral("players")].toArray())
                ids << p[QStringLiteral("id")].toString();
            ids.sort();
            return ids;
        }
    };

    std::unique_ptr<Learner> personal(const QString &email, const QString &password)
    {
        auto learner = std::make_unique<Learner>();
        learner->prefs = std::make_unique<PreferencesStore>(learner->dir.filePath(QStringLiteral("prefs.json")));
        IdentityClient::Config config;
        config.baseUrl = QStringLiteral("http://127.0.0.1:%1/identity/v1").arg(backend->httpPort());
        config.tokenBaseUrl = QStringLiteral("http://127.0.0.1:%1/securetoken/v1").arg(backend->httpPort());
        config.apiKey = QStringLiteral("dev-api-key");
        config.keyStore = learner->keys;
        config.clock = std::shared_ptr<WallClock>(time, time.get());
        config.timers = std::shared_ptr<TimerFactory>(time, time.get());
        learner->identity = std::make_shared<IdentityClient>(config);
        PreferencesStore *prefsOf = learner->prefs.get();
        learner->tokens = std::make_shared<TokenManager>(learner->keys, learner->identity, std::shared_ptr<WallClock>(time, time.get()),
                                                         [prefsOf]() { return prefsOf; });
        learner->api = std::make_shared<APIClient>(APIClient::Options{
            backend->apiBaseUrl(), AppBuildInfo{QStringLiteral("1.1.9"), QStringLiteral("windows")}, [](std::optional<QString>) {},
            learner->tokens, std::shared_ptr<TimerFactory>(time, time.get()), std::shared_ptr<WallClock>(time, time.get())});
        auto user = learner->identity->signInWithPassword(email, password);
        runTask(std::move(user));
        learner->id = learner->identity->currentUser().value().uid;
        return learner;
    }

    // The clock of the live connections' timers (the heartbeat, the reconnection), when not `time`.
    std::shared_ptr<FakeTime> heartbeatTime;

    void connect(Learner &learner)
    {
        learner.ws = liveService(learner.tokens);
        Learner *raw = &learner;
        learner.subscription = learner.ws->events().listen([raw](const QJsonObject &event) { raw->events << event; });
        auto opened = learner.ws->connect();
        runTask(std::move(opened));
        ASSERT_TRUE(waitUntil([&] { return learner.ws->state() == WsConnectionState::connected; }));
    }

    std::shared_ptr<VantrelWsService> liveService(std::shared_ptr<TokenManager> tokenManager)
    {
        VantrelWsService::Dependencies deps;
        deps.url = backend->wsBaseUrl();
        deps.client = std::make_shared<WebSocketClientImpl>();
        deps.networkInfo = std::make_shared<FakeNetworkInfo>();
        deps.tokenManager = std::move(tokenManager);
        deps.lifecycle = std::make_shared<FakeAppLifecycle>();
        const std::shared_ptr<FakeTime> &timers = heartbeatTime ? heartbeatTime : time;
        deps.timers = std::shared_ptr<TimerFactory>(timers, timers.get());
        deps.wallClock = std::shared_ptr<WallClock>(time, time.get());
        deps.jitter = [] { return 0; };
        return std::make_shared<VantrelWsService>(std::move(deps));
    }

    static bool receives(Learner &learner, const QString &event, int count = 1)
    {
        return waitUntil([&] { return learner.dataOf(event).size() >= count; });
    }

    // Whether `learner` has `count` of `event` within 300 ms (false: it did not come).
    static bool arrivesSoon(Learner &learner, const QString &event, int count)
    {
        return waitUntil([&] { return learner.dataOf(event).size() >= count; }, std::chrono::milliseconds(300));
    }
    // Whether `learner` gets `event` (its `count`th) once `due` has passed on the backend's clock; a millisecond
    // sooner it must not have come.
    bool arrivesAfter(std::chrono::milliseconds due, Learner &learner, const QString &event, int count = 1)
    {
        backendTime->advance(due - std::chrono::milliseconds(1));
        EXPECT_FALSE(arrivesSoon(learner, event, count)) << event.toStdString() << " came early";
        backendTime->advance(std::chrono::milliseconds(1));
        return receives(learner, event, count);
    }
    // After a first frame that counted (its `event` seen by `seen`), `send` a millisecond before `spacing` has
    // passed is dropped and `send` at `spacing` counts.
    void expectSpacedBy(std::chrono::milliseconds spacing, const std::function<void()> &send, Learner &seen, const QString &event)
    {
        backendTime->advance(spacing - std::chrono::milliseconds(1));
        send();
        EXPECT_FALSE(arrivesSoon(seen, event, 2));
        backendTime->advance(std::chrono::milliseconds(1));
        send();
        EXPECT_TRUE(receives(seen, event, 2));
    }

    // A frame the server must refuse, and why.
    struct RefusedFrame {
        const char *what;
        QJsonValue data;
    };
    // `o` with `key` set to `value`, or without `key` when `value` is undefined.
    static QJsonObject withField(QJsonObject o, const char *key, const QJsonValue &value)
    {
        if (value.isUndefined())
            o.remove(QLatin1String(key));
        else
            o.insert(QLatin1String(key), value);
        return o;
    }
    // Each of the `refused` frames of "<game>:<event>" was logged with its event and reason, never its content
    // (which held `marker`); and gestures carrying none, or naming a match not the sender's, are refused too.
    void expectRefusalsLogged(Learner &sender, const QString &game, const QString &event, qsizetype refused,
                              const QString &marker, const QString &ownMatch, const QString &foreignMatch, const QString &gesture)
    {
        EXPECT_EQ(backendLog.filter(QStringLiteral("%1:%2 ignored").arg(game, event)).size(), refused);
        EXPECT_TRUE(backendLog.filter(marker).isEmpty());
        const QString gestureEvent = game + QStringLiteral(":send_gesture");
        sender.ws->send(gestureEvent, QJsonObject{{QStringLiteral("matchId"), foreignMatch}, {QStringLiteral("gesture"), gesture}});
        sender.ws->send(gestureEvent, QJsonObject{{QStringLiteral("matchId"), ownMatch}, {QStringLiteral("gesture"), 7}});
        EXPECT_TRUE(waitUntil([&] { return backendLog.filter(gestureEvent + QStringLiteral(" ignored")).size() == 2; }));
    }

    static QJsonObject challengeBody(const QString &target, const QString &gameType = QStringLiteral("raduza_dired"))
    {
        return QJsonObject{{QStringLiteral("targetId"), target}, {QStringLiteral("gameType"), gameType}};
    }

    static QString challenge(Learner &from, const QString &to, const QString &gameType = QStringLiteral("raduza_dired"))
    {
        return from.post(QStringLiteral("/challenges/request"), challengeBody(to, gameType))[QStringLiteral("challengeId")].toString();
    }
    static QString challenge(Learner &from, const Learner &to, const QString &gameType = QStringLiteral("raduza_dired"))
    {
        return challenge(from, to.id, gameType);
    }

    // `challenger` sends the challenge `body` to `target`, who accepts: the match's id, with "match_ready" sent to
    // both (the players have not acknowledged it yet).
    static QString announceMatch(Learner &challenger, Learner &target, const QJsonObject &body)
    {
        const int incoming = target.dataOf(QStringLiteral("incoming_challenge")).size();
        const int readies = challenger.dataOf(QStringLiteral("match_ready")).size();
        const int targetReadies = target.dataOf(QStringLiteral("match_ready")).size();
        const QString id = challenger.post(QStringLiteral("/challenges/request"), body)[QStringLiteral("challengeId")].toString();
        EXPECT_TRUE(receives(target, QStringLiteral("incoming_challenge"), incoming + 1));
        target.post(QStringLiteral("/challenges/%1/respond").arg(id), QJsonObject{{QStringLiteral("action"), QStringLiteral("accept")}});
        EXPECT_TRUE(receives(target, QStringLiteral("match_ready"), targetReadies + 1));
        return newMatchId(challenger, readies);
    }
    // The match of the "match_ready" that follows the first `seen` ones; empty, with a failure, when none comes.
    static QString newMatchId(Learner &learner, int seen)
    {
        if (!receives(learner, QStringLiteral("match_ready"), seen + 1)) {
            ADD_FAILURE() << "no match_ready came";
            return QString();
        }
        return learner.dataOf(QStringLiteral("match_ready")).last().value(QStringLiteral("matchId")).toString();
    }
    // The same, and both ack: the match's id, with `startEvent` sent to both.
    static QString startMatch(Learner &challenger, Learner &target, const QJsonObject &body, const QString &startEvent)
    {
        const QString matchId = announceMatch(challenger, target, body);
        if (matchId.isEmpty())
            return matchId;
        const int started = challenger.dataOf(startEvent).size();
        for (Learner *l : {&challenger, &target})
            l->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
        EXPECT_TRUE(receives(challenger, startEvent, started + 1));
        EXPECT_TRUE(receives(target, startEvent, started + 1));
        return matchId;
    }
    // `learner` challenges the scripted opponent to `gameType`, which accepts after its delay, and acks: the
    // match's id, with `startEvent` sent.
    QString startMatchWithBot(Learner &learner, const QString &gameType, const QString &startEvent)
    {
        const int readies = learner.dataOf(QStringLiteral("match_ready")).size();
        challenge(learner, bot, gameType);
        backendTime->advance(botDelay);
        const QString matchId = newMatchId(learner, readies);
        if (matchId.isEmpty())
            return matchId;
        const int started = learner.dataOf(startEvent).size();
        learner.ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
        EXPECT_TRUE(receives(learner, startEvent, started + 1));
        return matchId;
    }

    std::unique_ptr<Learner> sam = personal(kPersonalEmail, kPersonalPassword);
    std::unique_ptr<Learner> kai = personal(QStringLiteral("kai.demo@vantrel.test"), QStringLiteral("demo-pass-3"));
    const QString bot = ScriptedOpponent::kId;
    // How long the scripted opponent takes to accept a challenge, by default.
    const std::chrono::seconds botDelay{BackendOptions{}.opponentDelaySeconds};
};


/*
 * Builds a VantrelWsService against a FakeWsServer, with one shared FakeTime acting as timer
 * factory and wall clock, fake reachability and lifecycle, and a TokenManager holding a saved
 * student session. SetUp saves the session first and then calls makeService, which subscribes to
 * the state and event streams and appends each item to states, events and one combined timeline in
 * arrival order. connectAndConfirm, drain and the counting helpers then read back what crossed the
 * wire. drain is the sync point a test uses before it asserts on frames. A test may call
 * makeService again to get a fresh service on the same server and token store.
 */
#pragma once

#include "app/core/managers/token_manager.h"
#include "app/core/network/web_socket_client_impl.h"
#include "app/core/services/vantrel_ws_service.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/fake_ws_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

// A live service against the fake server, on fake time, with a fixed jitter of 250 ms. The pupil token
// "pupil-token" is held and accepted unless a test changes that.
class WsServiceFixture : public ::testing::Test {
protected:
    // deps.jitter always returns this, so any delay the service takes from jitter is known to the
    // millisecond.
    static constexpr int jitterMs = 250;

    void SetUp() override
    {
        server.setAcceptedToken(QStringLiteral("pupil-token"));
        // The aliasing shared_ptr constructor shares ownership of the FakeTime while pointing at
        // its WallClock part, so the token manager keeps the fake clock alive.
        tokens = std::make_shared<TokenManager>(std::make_shared<MemoryKeyStore>(), identity,
                                                std::shared_ptr<WallClock>(time, time.get()),
                                                TokenManager::PreferencesAccessor());
        // runTask blocks until the save finishes, so the service built next already finds a token,
        // the same one the server was told to accept.
        runTask(tokens->saveStudentSession(QStringLiteral("pupil-token"), false, QStringLiteral("pupil-1")));
        makeService();
    }

    void makeService()
    {
        // states, events and timeline are not cleared, so after a rebuild they still hold the
        // previous service's history.
        subscriptions.clear();
        service.reset();
        VantrelWsService::Dependencies deps;
        deps.url = server.url();
        deps.client = client;
        deps.networkInfo = network;
        deps.tokenManager = tokens;
        deps.lifecycle = lifecycle;
        deps.timers = std::shared_ptr<TimerFactory>(time, time.get());
        deps.wallClock = std::shared_ptr<WallClock>(time, time.get());
        // The lambda captures nothing; jitterMs is a static constexpr member.
        deps.jitter = [] { return jitterMs; };
        service = std::make_shared<VantrelWsService>(std::move(deps));
        // Each state is recorded as "state:<name>" and each event as "event:<name>" in the one
        // timeline, so a test can check how the two interleave.
        subscriptions.push_back(service->connectionStateStream().listen([this](const WsConnectionState &s) {
            states << s;
            timeline << QStringLiteral("state:") + wsConnectionStateName(s);
        }));
        subscriptions.push_back(service->events().listen([this](const QJsonObject &e) {
            events << e;
            timeline << QStringLiteral("event:") + e.value(QStringLiteral("event")).toString();
        }));
    }

    // Connects and waits until the server's "connected" made the service connected.
    void connectAndConfirm()
    {
        // Finishing connect() is not enough; the state only turns connected once the server's
        // reply has been handled, which is why the wait follows.
        runTask(service->connect());
        // On timeout the message carries the state it got stuck in and the captured log.
        ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::connected; }))
            << wsConnectionStateName(service->state()).toStdString() << "\n" << LogCapture::dump().toStdString();
        FakeTime::flush();
    }

    // Every frame sent so far, both ways, has arrived: a marker each way comes back after them.
    void drain()
    {
        // The counter makes every marker unique, so a marker from an earlier drain cannot satisfy
        // this wait.
        const QString marker = QStringLiteral("test:marker%1").arg(++markers);
        const bool connected = service->state() == WsConnectionState::connected;
        // Outbound is only checked when connected; otherwise out below counts as already done.
        if (connected)
            service->send(marker);
        if (!server.connections().isEmpty())
            server.sendEvent(marker, QJsonObject{});
        ASSERT_TRUE(waitUntil([&] {
            // With no server connection nothing can come in, so in starts true in that case.
            const bool out = !connected || !server.receivedEnvelopes(marker).isEmpty();
            bool in = server.connections().isEmpty();
            for (const QJsonObject &e : events)
                in = in || e.value(QStringLiteral("event")).toString() == marker;
            return out && in;
        }));
    }
    // How many frames of that name the server received.
    int sent(const QString &event) const { return static_cast<int>(server.receivedEnvelopes(event).size()); }
    // The data of the last frame of that name the server received (empty without one).
    QJsonObject lastSent(const QString &event) const
    {
        const auto all = server.receivedEnvelopes(event);
        return all.isEmpty() ? QJsonObject() : all.last().value(QStringLiteral("data")).toObject();
    }

    bool waitForLog(const QString &text)
    {
        return waitUntil([&] { return LogCapture::contains(text); });
    }

    int countLogs(const QString &text) const
    {
        // Counts matching log entries, not occurrences: an entry holding the text twice counts
        // once.
        int n = 0;
        for (const LogEntry &e : LogCapture::entries())
            n += e.message.contains(text) ? 1 : 0;
        return n;
    }

    // The empty default prefix matches every name, because every string starts with an empty one.
    QStringList envelopeEvents(const QString &prefix = {}) const
    {
        QStringList out;
        for (const QJsonObject &o : server.receivedEnvelopes()) {
            const QString name = o.value(QStringLiteral("event")).toString();
            if (name.startsWith(prefix))
                out << name;
        }
        return out;
    }

    FakeWsServer server;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeIdentityAuth> identity = std::make_shared<FakeIdentityAuth>();
    std::shared_ptr<TokenManager> tokens;
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<WebSocketClientImpl> client = std::make_shared<WebSocketClientImpl>();
    std::shared_ptr<VantrelWsService> service;
    QList<WsConnectionState> states;
    QList<QJsonObject> events;
    QStringList timeline;
    std::vector<Subscription> subscriptions;
    int markers = 0;
};

/*
 * Exercises WebSocketClientImpl directly against FakeWsServer, with StreamLog turning each stream
 * delivery into a string so that tests can compare order. The tests pin down the client's
 * contract. isConnected is true from the moment connect() opens. Frames sent before the handshake
 * are held and then written in order. A refused handshake or an unusable URL reports an error
 * followed by disconnected. Reconnecting replaces the old connection without reporting its close,
 * and server text is always delivered as a frame, never read as a signal.
 */
#include "app/core/network/web_socket_client_impl.h"
#include "tests/support/fake_ws_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace {
// Records what a client's stream delivers, in order: "frame:<text>", "connected", "disconnected", "error:<text>".
struct StreamLog {
    QStringList items;
    Subscription subscription;

    // Events and stream errors go into one list, so the relative order of an error and the
    // disconnected that follows it can be asserted. Binary frames are recorded without their
    // contents.
    explicit StreamLog(const WebSocketClient &client)
    {
        subscription = client.stream().listen(
            [this](const WebSocketClientEvent &e) {
                switch (e.kind) {
                case WebSocketClientEvent::Kind::textFrame: items << QStringLiteral("frame:") + e.text; break;
                case WebSocketClientEvent::Kind::binaryFrame: items << QStringLiteral("binary"); break;
                case WebSocketClientEvent::Kind::connected: items << QStringLiteral("connected"); break;
                case WebSocketClientEvent::Kind::disconnected: items << QStringLiteral("disconnected"); break;
                }
            },
            [this](const StreamError &error) { items << QStringLiteral("error:") + error.message; });
    }
    bool has(const QString &item) const { return items.contains(item); }
};

// Builds the header map connect() takes, holding a Bearer authorization for the given token.
QMap<QString, QString> bearer(const QString &token) { return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token}}; }
} // namespace

// The server greets each accepted connection, so the log holds the connected signal followed by
// that greeting frame.
TEST(WebSocketClientTest, SendsTheBearerAndHoldsFramesWrittenBeforeTheHandshake)
{
    FakeWsServer server;
    server.setAcceptedToken(QStringLiteral("tok-1"));
    WebSocketClientImpl client;
    StreamLog log(client);

    // Both sends below happen before the handshake completes; they are held and reach the server
    // in order once it does.
    client.connect(server.url(), bearer(QStringLiteral("tok-1")));
    EXPECT_TRUE(client.isConnected()) << "connected from the moment of opening";
    client.send(QStringLiteral("first"));
    client.send(QStringLiteral("second"));

    ASSERT_TRUE(waitUntil([&] { return server.receivedFrames().size() == 2; }));
    EXPECT_EQ(server.receivedFrames(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(server.handshakeAuthorizations(), QStringList{QStringLiteral("Bearer tok-1")});
    ASSERT_TRUE(waitUntil([&] { return log.items.size() == 2; }));
    EXPECT_EQ(log.items.at(0), QStringLiteral("connected"));
    EXPECT_EQ(log.items.at(1), QStringLiteral("frame:{\"event\":\"connected\",\"data\":{}}"));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("WebSocket: Received data: {\"event\":\"connected\"")));

    client.send(QStringLiteral("third"));
    ASSERT_TRUE(waitUntil([&] { return server.receivedFrames().size() == 3; }));
}

// A send before any connect() is simply lost, and a listener added after connect() misses the
// connected signal raised at open.
TEST(WebSocketClientTest, ALateListenerMissesTheConnectedSignalAndSendWhileDisconnectedDoesNothing)
{
    FakeWsServer server;
    WebSocketClientImpl client;
    client.send(QStringLiteral("lost"));
    EXPECT_FALSE(client.isConnected());

    client.connect(server.url(), {});
    StreamLog log(client);
    ASSERT_TRUE(waitUntil([&] { return !log.items.isEmpty(); }));
    // Lets any deliveries still queued run before checking that no connected signal was recorded.
    QCoreApplication::processEvents();
    EXPECT_FALSE(log.has(QStringLiteral("connected")));
    EXPECT_TRUE(server.receivedFrames().isEmpty());
}

// Because the client reports connected as soon as it opens, a refused handshake yields connected,
// then an error naming 401, then disconnected. The frame held for that attempt is discarded.
TEST(WebSocketClientTest, ARefusedHandshakeReportsTheErrorThenDisconnectedAndDropsHeldFrames)
{
    FakeWsServer server;
    server.setAcceptedToken(QStringLiteral("good"));
    WebSocketClientImpl client;
    StreamLog log(client);

    client.connect(server.url(), bearer(QStringLiteral("stale")));
    client.send(QStringLiteral("held"));
    ASSERT_TRUE(waitUntil([&] { return log.has(QStringLiteral("disconnected")); }));
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(server.rejectedHandshakes(), 1);
    ASSERT_EQ(log.items.size(), 3) << log.items.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.items.at(0), QStringLiteral("connected"));
    EXPECT_TRUE(log.items.at(1).startsWith(QStringLiteral("error:Connection error: "))) << log.items.at(1).toStdString();
    EXPECT_TRUE(log.items.at(1).contains(QStringLiteral("401"))) << log.items.at(1).toStdString();
    EXPECT_EQ(log.items.at(2), QStringLiteral("disconnected"));

    // The frame held for the refused connection never reaches a later one.
    client.connect(server.url(), bearer(QStringLiteral("good")));
    client.send(QStringLiteral("fresh"));
    ASSERT_TRUE(waitUntil([&] { return !server.receivedFrames().isEmpty(); }));
    EXPECT_EQ(server.receivedFrames(), QStringList{QStringLiteral("fresh")});
}

TEST(WebSocketClientTest, ReconnectingReplacesTheOldConnectionSilently)
{
    FakeWsServer server;
    WebSocketClientImpl client;
    StreamLog log(client);
    client.connect(server.url(), {});
    // Two items per connection: the connected signal and the server's greeting frame.
    ASSERT_TRUE(waitUntil([&] { return server.acceptedConnections() == 1 && log.items.size() == 2; }));

    client.connect(server.url(), {});
    ASSERT_TRUE(waitUntil([&] { return server.acceptedConnections() == 2 && log.items.size() == 4; }));
    // Give the old connection's close time to arrive: it must not be reported.
    waitUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_FALSE(log.has(QStringLiteral("disconnected"))) << log.items.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(client.isConnected());
    client.send(QStringLiteral("on the new one"));
    ASSERT_TRUE(waitUntil([&] { return server.receivedFrames().size() == 1; }));
}

// A clean close and a reset both end the stream with disconnected and leave the client not
// connected. Only a reset is required to report an error first.
TEST(WebSocketClientTest, EndsAndFailuresOfTheConnectionAreReported)
{
    struct Case {
        const char *name;
        std::function<void(FakeWsServer &)> end;
        bool error;
    };
    const Case cases[] = {
        {"server closes", [](FakeWsServer &s) { s.closeConnection(); }, false},
        {"connection reset", [](FakeWsServer &s) { s.resetConnection(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWsServer server;
        WebSocketClientImpl client;
        StreamLog log(client);
        client.connect(server.url(), {});
        ASSERT_TRUE(waitUntil([&] { return log.items.size() == 2; }));
        c.end(server);
        ASSERT_TRUE(waitUntil([&] { return log.has(QStringLiteral("disconnected")); }));
        EXPECT_FALSE(client.isConnected());
        EXPECT_EQ(log.items.last(), QStringLiteral("disconnected"));
        const bool sawError = std::any_of(log.items.begin(), log.items.end(),
                                          [](const QString &i) { return i.startsWith(QStringLiteral("error:")); });
        if (c.error) {
            EXPECT_TRUE(sawError) << log.items.join(QLatin1Char('|')).toStdString();
        }
    }
}

// A server frame whose text matches a signal name is still a frame and leaves the client
// connected.
TEST(WebSocketClientTest, ServerTextThatLooksLikeASignalStaysAFrame)
{
    FakeWsServer server;
    WebSocketClientImpl client;
    StreamLog log(client);
    client.connect(server.url(), {});
    ASSERT_TRUE(waitUntil([&] { return log.items.size() == 2; }));
    server.sendText(QStringLiteral("disconnected"));
    ASSERT_TRUE(waitUntil([&] { return log.items.size() == 3; }));
    EXPECT_EQ(log.items.at(2), QStringLiteral("frame:disconnected"));
    EXPECT_TRUE(client.isConnected());
}

// An unusable URL fails inside connect() itself. isConnected is already false on return, and an
// error is followed by disconnected.
TEST(WebSocketClientTest, AnUnusableUrlFailsAtOnceAndDisconnectRaisesTheSignal)
{
    WebSocketClientImpl client;
    StreamLog log(client);
    client.connect(QStringLiteral("not a url"), {});
    EXPECT_FALSE(client.isConnected());
    ASSERT_TRUE(waitUntil([&] { return log.items.size() == 2; }));
    EXPECT_TRUE(log.items.at(0).startsWith(QStringLiteral("error:Connection failed: ")));
    EXPECT_EQ(log.items.at(1), QStringLiteral("disconnected"));

    // disconnect() with no connection still raises the disconnected signal.
    client.disconnect();
    ASSERT_TRUE(waitUntil([&] { return log.items.size() == 3; }));
    EXPECT_EQ(log.items.at(2), QStringLiteral("disconnected"));
}

// Some URLs pass our own checks but are refused by the socket from inside its open call (a line break
// encoded in the path, wss without TLS support): that still counts as failing at once.
TEST(WebSocketClientTest, AUrlTheSocketRefusesWhileOpeningFailsAtOnce)
{
    WebSocketClientImpl client;
    StreamLog log(client);
    client.connect(QStringLiteral("ws://127.0.0.1:9/a%0D%0Ab"), {});
    EXPECT_FALSE(client.isConnected());
    ASSERT_TRUE(waitUntil([&] { return log.items.size() >= 2; }));
    // Processes any late deliveries so the size check proves nothing beyond the error and
    // disconnected was reported.
    QCoreApplication::processEvents();
    ASSERT_EQ(log.items.size(), 2) << log.items.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(log.items.at(0).startsWith(QStringLiteral("error:Connection failed: "))) << log.items.at(0).toStdString();
    EXPECT_EQ(log.items.at(1), QStringLiteral("disconnected"));

    // Nothing is written into the refused connection: the client does not claim to be connected.
    client.send(QStringLiteral("lost"));
    EXPECT_FALSE(client.isConnected());
}

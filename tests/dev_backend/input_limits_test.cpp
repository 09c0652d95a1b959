#include "tests/dev_backend/live_play_fixture.h"

#include "dev_backend/modules/online/duel_game_server.h"
#include "fake_backend/fake_http_server.h"
#include "fake_backend/fake_ws_server.h"
#include "fake_backend/held_heads.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>

using namespace std::chrono_literals;

namespace {
// A client's text frame of `payload`, in one frame, masked (with a key of zeros, so the payload reads as sent).
QByteArray inputLimitsClientFrame(const QByteArray &payload)
{
    QByteArray frame(1, char(0x81)); // the last frame of a text message
    const qsizetype size = payload.size();
    if (size < 126) {
        frame += char(0x80 | size);
    } else if (size < 65536) {
        frame += char(0x80 | 126);
        frame += char(size >> 8);
        frame += char(size & 0xff);
    } else {
        frame += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += char((quint64(size) >> shift) & 0xff);
    }
    frame += QByteArray(4, '\0');
    return frame + payload;
}
} // namespace

// The listeners of the development backend bound what one request may make them hold: a head, a body or a
// WebSocket message just over its cap is refused or closed, and the socket goes.
class InputLimitsTest : public LivePlayFixture {
protected:
    // Sends `bytes` on a fresh connection to `port`; what came back by the time the server closed it.
    struct Exchange {
        QByteArray reply;
        bool closedByServer = false;
    };
    static Exchange exchange(quint16 port, const QByteArray &bytes)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write(bytes);
        Exchange out;
        out.closedByServer = waitUntil([&] {
            out.reply += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        out.reply += socket.readAll();
        return out;
    }
    // "HTTP/1.1 413" and the like.
    static QByteArray statusOf(const QByteArray &reply) { return reply.left(12); }
    QByteArray healthStatus() const
    {
        return statusOf(exchange(backend->httpPort(), "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n").reply);
    }
    // A connection to `port` that has sent `bytes` of a head, held by the backend.
    std::unique_ptr<QTcpSocket> unfinished(quint16 port, const QByteArray &bytes)
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        // The backend accepts in this thread: the loop runs while the connection is made.
        EXPECT_TRUE(waitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        socket->write(bytes);
        socket->flush();
        return socket;
    }
};

TEST_F(InputLimitsTest, RestRequestsOverTheirCapsAreRefusedFromTheHead)
{
    const QByteArray head = "POST /sync/bulk HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    const struct {
        const char *what;
        QByteArray bytes;
        QByteArray status;
    } cases[] = {
        {"a body declared 1 byte over 16 MiB",
         head + "Content-Length: " + QByteArray::number(FakeHttpServer::maxRequestBody + 1) + "\r\n\r\n", "HTTP/1.1 413"},
        {"a head 1 byte over 16 KiB", head + "X-Filler: " + QByteArray(FakeHttpServer::maxRequestHead, 'a'), "HTTP/1.1 431"},
        {"a body of no declared length", head + "Transfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411"},
        {"a length that is no number", head + "Content-Length: lots\r\n\r\n", "HTTP/1.1 400"},
    };
    for (const auto &c : cases) {
        const Exchange refused = exchange(backend->httpPort(), c.bytes);
        EXPECT_TRUE(refused.closedByServer) << c.what;
        EXPECT_EQ(statusOf(refused.reply), c.status) << c.what;
        EXPECT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 0; })) << c.what;
    }

    // A client that leaves in the middle of its head leaves nothing behind.
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), backend->httpPort());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(head);
        ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 1; }));
    }
    EXPECT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 0; }));

    // A body of the size the sync uploads (about 2 MB) still arrives whole: its caller is asked to sign in.
    const QByteArray body = "[\"" + QByteArray(2 * 1024 * 1024, 'x') + "\"]";
    const Exchange read = exchange(backend->httpPort(), head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(statusOf(read.reply), "HTTP/1.1 401");
}

TEST_F(InputLimitsTest, WebSocketUpgradesAndMessagesOverTheirCapsAreRefusedOrClosed)
{
    // An upgrade request 1 byte over 16 KiB: 431 and a closed socket; one abandoned half-way is deleted too.
    const QByteArray upgrade = "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n";
    const Exchange refused = exchange(backend->wsPort(), upgrade + "X-Filler: " + QByteArray(FakeWsServer::maxUpgradeRequest, 'a'));
    EXPECT_TRUE(refused.closedByServer);
    EXPECT_EQ(statusOf(refused.reply), "HTTP/1.1 431");
    {
        std::vector<std::unique_ptr<QTcpSocket>> abandoned;
        for (int i = 0; i < 3; ++i) {
            abandoned.push_back(std::make_unique<QTcpSocket>());
            abandoned.back()->connectToHost(QStringLiteral("127.0.0.1"), backend->wsPort());
            ASSERT_TRUE(abandoned.back()->waitForConnected(5000));
            abandoned.back()->write(upgrade + QByteArray(FakeWsServer::maxUpgradeRequest / 2, 'a'));
        }
        ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 3; }));
    }
    EXPECT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 0; }));

    // A message of 64 KiB is read; one byte more closes the connection, in one frame or in several.
    const auto bearer = runTask(sam->tokens->bearer());
    ASSERT_TRUE(bearer.has_value());
    const struct {
        const char *what;
        qsizetype size;
        quint64 frameSize; // 0: the whole message in one frame
        bool closes;
    } messages[] = {
        {"at the cap", FakeWsServer::maxIncomingMessage, 0, false},
        {"one frame over", FakeWsServer::maxIncomingMessage + 1, 0, true},
        {"frames of 16 KiB, over in all", FakeWsServer::maxIncomingMessage + 1, 16 * 1024, true},
    };
    for (const auto &m : messages) {
        QWebSocket socket;
        if (m.frameSize > 0)
            socket.setOutgoingFrameSize(m.frameSize);
        QNetworkRequest request{QUrl(backend->wsBaseUrl())};
        request.setRawHeader("Authorization", "Bearer " + bearer->token.toUtf8());
        socket.open(request);
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) << m.what;
        socket.sendTextMessage(QString(m.size, QLatin1Char('a')));
        // A ping after it: its pong shows the server read past the message.
        bool ponged = false;
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &text) { ponged |= text.contains(QLatin1String("pong")); });
        socket.sendTextMessage(QStringLiteral("{\"type\":\"ping\",\"timestamp\":1}"));
        if (m.closes) {
            EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; })) << m.what;
            EXPECT_EQ(socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData) << m.what;
            EXPECT_FALSE(ponged) << m.what;
        } else {
            EXPECT_TRUE(waitUntil([&] { return ponged; })) << m.what;
        }
        socket.abort();
    }
}

TEST_F(InputLimitsTest, HeadsThatNeverCompleteAreClosedAtTheirDeadlineAndOnlySoManyAreHeldBesideHonestRequests)
{
    const QByteArray restHead = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const QByteArray upgradeHead = "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n";
    const struct {
        const char *what;
        quint16 port;
        QByteArray head;
    } listeners[] = {{"REST", backend->httpPort(), restHead}, {"WebSocket", backend->wsPort(), upgradeHead}};

    for (const auto &l : listeners) {
        // A client that sends its head a byte now and then: held, while a whole request is served beside it...
        auto slow = unfinished(l.port, l.head);
        ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 1; })) << l.what;
        EXPECT_EQ(healthStatus(), "HTTP/1.1 200") << l.what;
        backendTime->advance(HeldHeads::headDeadline - 1ms);
        slow->write("X");
        EXPECT_FALSE(waitUntil([&] { return slow->state() == QAbstractSocket::UnconnectedState; }, 300ms)) << l.what;
        // ...until its head has taken the whole deadline, however recently its last byte came.
        backendTime->advance(1ms);
        QByteArray reply;
        EXPECT_TRUE(waitUntil([&] {
            reply += slow->readAll();
            return slow->state() == QAbstractSocket::UnconnectedState;
        })) << l.what;
        reply += slow->readAll();
        EXPECT_EQ(statusOf(reply), "HTTP/1.1 408") << l.what;
        EXPECT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 0; })) << l.what;
    }

    for (const auto &l : listeners) {
        // As many unfinished heads as are held, and more: each one more pushes out the oldest with a 503.
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < HeldHeads::mostHeld + 2; ++i)
            held.push_back(unfinished(l.port, l.head));
        for (int i = 0; i < 2; ++i) {
            QByteArray reply;
            EXPECT_TRUE(waitUntil([&] {
                reply += held[i]->readAll();
                return held[i]->state() == QAbstractSocket::UnconnectedState;
            })) << l.what;
            reply += held[i]->readAll();
            EXPECT_EQ(statusOf(reply), "HTTP/1.1 503") << l.what;
        }
        ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == HeldHeads::mostHeld; })) << l.what;
        // While the flood is held (the clock stands still: no deadline passes), an honest request is served at
        // once, on the listener it fills as on the other.
        if (l.port == backend->wsPort()) {
            connect(*sam);
            EXPECT_EQ(sam->ws->state(), WsConnectionState::connected) << l.what;
        }
        EXPECT_EQ(healthStatus(), "HTTP/1.1 200") << l.what;
        // The flood is still held, less the one head the honest request pushed out.
        EXPECT_EQ(backend->socketsBeforeRequest(), HeldHeads::mostHeld - 1) << l.what;
        // At their deadline the rest go, and the listener holds nothing.
        backendTime->advance(HeldHeads::headDeadline);
        EXPECT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 0; })) << l.what;
        EXPECT_TRUE(waitUntil([&] {
            return std::all_of(held.begin(), held.end(), [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; });
        })) << l.what;
        EXPECT_EQ(healthStatus(), "HTTP/1.1 200") << l.what;
    }
}

TEST_F(InputLimitsTest, BodiesThatNeverCompleteAreClosedTenSecondsAfterTheirHeadAndCountWithTheHeads)
{
    const QByteArray head = "POST /health HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: 100";
    const QByteArray shortBody = "\r\n\r\n" + QByteArray(99, ' ');
    const auto closed = [](QTcpSocket &socket, std::chrono::milliseconds within) {
        return waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, within);
    };

    // A head that takes 9 s, then a body one byte short: held 10 s from its head, not from the connection.
    auto slow = unfinished(backend->httpPort(), head);
    ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 1; }));
    backendTime->advance(9s);
    slow->write(shortBody);
    slow->flush();
    EXPECT_FALSE(closed(*slow, 300ms));
    backendTime->advance(HeldHeads::headDeadline - 1ms);
    EXPECT_FALSE(closed(*slow, 300ms));
    EXPECT_EQ(backend->socketsBeforeRequest(), 1);
    backendTime->advance(1ms);
    ASSERT_TRUE(closed(*slow, 5000ms));
    EXPECT_EQ(statusOf(slow->readAll()), "HTTP/1.1 408");
    EXPECT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 0; }));

    // As many unfinished bodies as heads are held: one more request pushes out the oldest and is served.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < HeldHeads::mostHeld; ++i)
        held.push_back(unfinished(backend->httpPort(), head + shortBody));
    ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == HeldHeads::mostHeld; }));
    EXPECT_EQ(healthStatus(), "HTTP/1.1 200");
    EXPECT_TRUE(waitUntil([&] { return held.front()->state() == QAbstractSocket::UnconnectedState; }));
    backendTime->advance(HeldHeads::headDeadline);
    EXPECT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 0; }));
    EXPECT_EQ(healthStatus(), "HTTP/1.1 200");
    // A body that comes whole is served as before.
    EXPECT_TRUE(exchange(backend->httpPort(), head + "\r\nConnection: close" + shortBody + " ").reply.contains("HTTP/1.1"));
}

TEST_F(InputLimitsTest, BodiesStillComingMayDeclareOnlySoMuchTogetherAndTheOldestMakeRoomForANewOne)
{
    // Heads that declare the largest body and send none of it: as many as the bound holds are held...
    const auto declaring = [](qint64 size) {
        return "POST /sync/bulk HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
               + QByteArray::number(size) + "\r\n\r\n";
    };
    const auto refusal = [](QTcpSocket &socket) {
        QByteArray reply;
        EXPECT_TRUE(waitUntil([&] {
            reply += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }));
        return reply + socket.readAll();
    };
    const int fit = int(FakeHttpServer::maxHeldBodies / FakeHttpServer::maxRequestBody);
    ASSERT_GE(fit, 2);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < fit; ++i)
        held.push_back(unfinished(backend->httpPort(), declaring(FakeHttpServer::maxRequestBody)));
    ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == fit; }));

    // ...and an honest upload whose body comes in a second read is held too, the oldest stalled body answered 503
    // and closed to make room; once its body has come it is served (its caller is asked to sign in), while the
    // clock stands still.
    const QByteArray body = "[\"" + QByteArray(2 * 1024 * 1024, 'x') + "\"]";
    auto honest = unfinished(backend->httpPort(), declaring(body.size()));
    EXPECT_EQ(statusOf(refusal(*held.front())), "HTTP/1.1 503");
    honest->write(body);
    QByteArray answer;
    EXPECT_TRUE(waitUntil([&] {
        answer += honest->readAll();
        return answer.contains("\r\n\r\n");
    }));
    EXPECT_EQ(statusOf(answer), "HTTP/1.1 401");
    for (std::size_t i = 1; i < held.size(); ++i)
        EXPECT_EQ(held[i]->state(), QAbstractSocket::ConnectedState) << i;

    // A client that leaves gives back what it declared: the next large body is held beside the rest.
    held.pop_back();
    ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == fit - 2; }));
    held.push_back(unfinished(backend->httpPort(), declaring(FakeHttpServer::maxRequestBody)));
    ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == fit - 1; }));
    held.push_back(unfinished(backend->httpPort(), declaring(FakeHttpServer::maxRequestBody)));
    ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == fit; }));
    for (std::size_t i = 1; i < held.size(); ++i)
        EXPECT_EQ(held[i]->state(), QAbstractSocket::ConnectedState) << i;

    // At their deadline the stalled bodies go, and the listener holds nothing.
    backendTime->advance(HeldHeads::headDeadline);
    ASSERT_TRUE(waitUntil([&] { return backend->socketsBeforeRequest() == 0; }));
    EXPECT_EQ(healthStatus(), "HTTP/1.1 200");
}

TEST_F(InputLimitsTest, AWebSocketClientThatNeverReadsIsDroppedOnceItsOutputPassesTheBound)
{
    const auto bearer = runTask(sam->tokens->bearer());
    ASSERT_TRUE(bearer.has_value());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), backend->wsPort());
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write("GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nAuthorization: Bearer "
                 + bearer->token.toUtf8() + "\r\n\r\n");
    QByteArray opening;
    ASSERT_TRUE(waitUntil([&] {
        opening += socket.readAll();
        return opening.contains("\"connected\"");
    }));
    EXPECT_TRUE(opening.startsWith("HTTP/1.1 101"));

    // From here it reads nothing, and sends pings whose pongs are about as large as a message may be.
    socket.setReadBufferSize(1);
    const QByteArray ping = inputLimitsClientFrame("{\"type\":\"ping\",\"timestamp\":\"" + QByteArray(60000, '7') + "\"}");
    const qint64 mostSent = 64 * 1024 * 1024;
    qint64 sent = 0;
    const bool dropped = waitUntil([&] {
        if (socket.state() != QAbstractSocket::ConnectedState)
            return true;
        while (socket.bytesToWrite() < 1024 * 1024 && sent < mostSent) {
            socket.write(ping);
            sent += ping.size();
        }
        return false;
    });
    EXPECT_TRUE(dropped) << sent << " bytes of pings sent";
    EXPECT_GT(sent, FakeWsServer::maxQueuedOutput);
    // A client that reads is served as before.
    connect(*sam);
    EXPECT_EQ(sam->ws->state(), WsConnectionState::connected);
}

TEST_F(InputLimitsTest, AClientFloodingEventsIsDroppedBeforeItsRelaysFillTheOutputOfAReaderThatKeepsUp)
{
    connect(*sam);
    connect(*kai);
    const QString matchId = startMatch(*sam, *kai, challengeBody(kai->id), QStringLiteral("ninja:match_found"));
    backendTime->advance(DuelGameServer::countdown);
    // Kai's page hears every state its connection passes through: a drop would show, even if it came back.
    QList<WsConnectionState> kaiStates;
    const Subscription kaiWatch = kai->ws->connectionStateStream().listen([&](WsConnectionState state) { kaiStates << state; });
    const auto events = [&](int count, const QString &kind) {
        QJsonArray batch;
        for (int i = 0; i < count; ++i)
            batch.append(QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("playerId"), sam->id},
                                     {QStringLiteral("timestamp"), qint64(1772442000000)}, {QStringLiteral("kind"), kind},
                                     {QStringLiteral("currentScore"), 0}, {QStringLiteral("currentCombo"), 0},
                                     {QStringLiteral("currentLives"), 3}});
        return batch;
    };
    const auto toKai = [&]() { return kai->dataOf(QStringLiteral("ninja:opponent_event")); };
    sam->ws->send(QStringLiteral("ninja:batch_events"), events(1, QStringLiteral("wrong")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:opponent_event")));

    // A modified client of Sam's, on five connections of its own with Sam's token, writes batches of 50 events
    // on all of them at once: relayed whole, each connection's share would be the output bound of Kai's
    // connection, and theirs together several times it.
    const auto bearer = runTask(sam->tokens->bearer());
    ASSERT_TRUE(bearer.has_value());
    constexpr int kFlooders = 5;
    std::vector<std::unique_ptr<QWebSocket>> flooders;
    for (int i = 0; i < kFlooders; ++i) {
        auto flooder = std::make_unique<QWebSocket>();
        QNetworkRequest request{QUrl(backend->wsBaseUrl())};
        request.setRawHeader("Authorization", "Bearer " + bearer->token.toUtf8());
        flooder->open(request);
        ASSERT_TRUE(waitUntil([&] { return flooder->state() == QAbstractSocket::ConnectedState; }));
        flooders.push_back(std::move(flooder));
    }
    const QString frame = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("event"), QStringLiteral("ninja:batch_events")},
                                                                       {QStringLiteral("data"), events(50, QStringLiteral("wrong"))}})
                                                .toJson(QJsonDocument::Compact));
    const int frames = int(FakeWsServer::maxQueuedOutput / frame.size());
    for (int i = 0; i < frames; ++i)
        for (const auto &flooder : flooders)
            flooder->sendTextMessage(frame);
    for (const auto &flooder : flooders)
        flooder->flush();
    // Every flooding connection is dropped: the learner's budget was spent by all of them together.
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(flooders.begin(), flooders.end(), [](const auto &f) { return f->state() == QAbstractSocket::UnconnectedState; });
    }));

    // Kai keeps its connection, and hears Sam's own page (a landed block, in the next window of the budget)
    // after what was relayed of the flood.
    backendTime->advance(FakeWsServer::relayWindow);
    sam->ws->send(QStringLiteral("ninja:batch_events"), events(1, QStringLiteral("miss")));
    ASSERT_TRUE(waitUntil([&] { return toKai().last().value(QStringLiteral("kind")) == QStringLiteral("miss"); }));
    EXPECT_EQ(kai->ws->state(), WsConnectionState::connected);
    // Of the flood Kai heard no more than the sender's budget's worth.
    const int flooded = int(toKai().size()) - 2;
    ASSERT_GT(flooded, 0);
    const qsizetype relayedSize = QJsonDocument(QJsonObject{{QStringLiteral("event"), QStringLiteral("ninja:opponent_event")},
                                                            {QStringLiteral("data"), toKai().at(1)}})
                                      .toJson(QJsonDocument::Compact)
                                      .size();
    EXPECT_LE(qint64(flooded) * relayedSize, FakeWsServer::relayBudget) << flooded << " events relayed";
    EXPECT_LT(flooded, kFlooders * frames * 50);
    EXPECT_TRUE(kaiStates.isEmpty()) << kaiStates.size() << " changes of Kai's connection";
}

/*
 * Exercises the scripted fake HTTP server and the unresponsive port that the other API tests
 * depend on. Requests go through a real QNetworkAccessManager. The tests check per-route reply
 * scripts, header and status delivery, closed and unanswered connections, the fallback for
 * unscripted routes, and the server's request log.
 */
#include "tests/support/fake_http_server.h"
#include "tests/support/run_task.h"
#include "tests/support/unresponsive_port.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Sends any method with an optional body, plus an X-Test header that lets the test check how
// headers are recorded. The returned reply belongs to the manager.
QNetworkReply *send(QNetworkAccessManager &nam, const QString &url, const QByteArray &method = "GET", const QByteArray &body = {})
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("X-Test", "1");
    return nam.sendCustomRequest(request, method, body);
}

TEST(FakeHttpServerTest, ScriptedRepliesInOrderThenTheLastRepeatsAndEverythingIsRecorded)
{
    FakeHttpServer server;
    // Two scripted replies meet three requests. The server answers 201, then 503, and then repeats
    // the last reply, which gives the expected statuses 201, 503, 503.
    server.on(QStringLiteral("POST"), QStringLiteral("/a"),
              {FakeReply::json(201, QJsonObject{{"n", 1}}), FakeReply::error(503, QStringLiteral("DOWN"), QStringLiteral("down")).withHeader("retry-after", "3")});
    QNetworkAccessManager nam;
    QList<int> statuses;
    for (int i = 0; i < 3; ++i) {
        QNetworkReply *reply = send(nam, server.baseUrl() + QStringLiteral("/a?x=1"), "POST", "{\"k\":2}");
        ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        statuses << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The third answer is the repeated 503, so it must still carry the retry-after header that
        // was attached to it.
        if (i == 2) {
            EXPECT_EQ(reply->rawHeader("retry-after"), "3");
        }
        reply->deleteLater();
    }
    EXPECT_EQ(statuses, (QList<int>{201, 503, 503}));
    ASSERT_EQ(server.count(QStringLiteral("POST"), QStringLiteral("/a")), 3);
    const RecordedRequest first = server.requests().first();
    // The query string, the headers and the JSON body are recorded for each request. The header is
    // found under "x-test" although it was sent as "X-Test".
    EXPECT_EQ(first.query.queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(first.header("x-test"), "1");
    EXPECT_EQ(first.json().toObject().value("k").toInt(), 2);
}

TEST(FakeHttpServerTest, CloseHangAndFallback)
{
    FakeHttpServer server;
    server.on(QStringLiteral("GET"), QStringLiteral("/close"), FakeReply::closeConnection());
    server.on(QStringLiteral("GET"), QStringLiteral("/hang"), FakeReply::neverAnswer());
    QNetworkAccessManager nam;
    QNetworkReply *closed = send(nam, server.baseUrl() + QStringLiteral("/close"));
    QNetworkReply *hung = send(nam, server.baseUrl() + QStringLiteral("/hang"));
    QNetworkReply *missing = send(nam, server.baseUrl() + QStringLiteral("/missing"));
    // Only the closed and missing replies are waited for, because the hung one never finishes.
    ASSERT_TRUE(waitUntil([&] { return closed->isFinished() && missing->isFinished(); }));
    EXPECT_NE(closed->error(), QNetworkReply::NoError);
    // A dropped connection produces an error with no HTTP status at all.
    EXPECT_EQ(closed->attribute(QNetworkRequest::HttpStatusCodeAttribute), QVariant());
    // A route with no script falls back to 404.
    EXPECT_EQ(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    EXPECT_FALSE(hung->isFinished());
    // The hung request still reached the server and was counted.
    EXPECT_EQ(server.count(QStringLiteral("GET"), QStringLiteral("/hang")), 1);
    // Aborting ends the pending reply before the manager is destroyed.
    hung->abort();
}

TEST(UnresponsivePortTest, ConnectionAttemptsHang)
{
    UnresponsivePort port;
    ASSERT_TRUE(port.ready());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port.port());
    bool connected = false;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { connected = true; });
    // For half a second the connection must not complete, and the socket must stay in the
    // connecting state.
    EXPECT_FALSE(waitUntil([&] { return connected; }, std::chrono::milliseconds(500)));
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectingState);
}

} // namespace

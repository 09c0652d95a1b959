/*
 * Checks QtNetworkImageLoader against a FakeHttpServer under rules that allow only http, a 64 KiB
 * byte cap and a limit of 400. Each case loads a URL and waits through waitUntil for the callback.
 * A valid picture comes back at its size; every failure comes back as a null image. The test also
 * checks that no request carries an Authorization header, and that a refused scheme answers at
 * once without any request.
 */
#include "app/shared/widgets/images/network_image_loader.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/run_task.h"

#include <QBuffer>
#include <QObject>

#include <gtest/gtest.h>

namespace {

// Encodes a solid image of the given size to PNG bytes in memory, so the server can serve real
// picture data.
QByteArray networkLoaderPng(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(NetworkImageLoader, FetchesWithinItsRulesAndFailsSafelyOtherwise)
{
    FakeHttpServer server;
    // The third field, 400, is what the 800×10 picture exceeds while the 120×60 one stays within
    // it.
    const NetworkImageRules rules{{QStringLiteral("http")}, 64 * 1024, 400};
    server.on("GET", "/small.png", FakeReply::text(200, networkLoaderPng(QSize(120, 60)), "image/png"));
    server.on("GET", "/wide.png", FakeReply::text(200, networkLoaderPng(QSize(800, 10)), "image/png"));
    // This reply is served with an image/png content type but holds HTML, so only decoding can
    // reject it.
    server.on("GET", "/not-a-picture.png", FakeReply::text(200, "<html>hello</html>", "image/png"));
    server.on("GET", "/huge.bin", FakeReply::text(200, QByteArray(200 * 1024, 'x'), "image/png"));
    server.on("GET", "/missing.png", FakeReply::error(404, "NOT_FOUND", "none"));
    struct Case {
        const char *path;
        QSize size; // empty: a null image
    };
    const QList<Case> cases{
        {"/small.png", QSize(120, 60)},
        {"/wide.png", QSize()},          // decodes larger than allowed
        {"/not-a-picture.png", QSize()}, // no picture at all
        {"/huge.bin", QSize()},          // more bytes than allowed
        {"/missing.png", QSize()},
    };
    QtNetworkImageLoader loader;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<QImage> got;
        QObject context;
        // A fresh context object is created for each case, and the callback only stores the image.
        // The loop then spins until the optional is filled.
        loader.load(QUrl(server.baseUrl() + QString::fromUtf8(c.path)), rules, &context, [&got](const QImage &image) { got = image; });
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->isNull(), c.size.isEmpty());
        if (!c.size.isEmpty()) {
            EXPECT_EQ(got->size(), c.size);
        }
    }
    for (const RecordedRequest &r : server.requests())
        EXPECT_FALSE(r.hasHeader("Authorization")) << r.path.toStdString();
    // No request at all for a scheme the rules refuse.
    server.clearRequests();
    std::optional<QImage> refused;
    QObject context;
    loader.load(QUrl(QStringLiteral("file:///etc/hosts")), rules, &context, [&refused](const QImage &image) { refused = image; });
    // No wait is needed here: for a refused scheme the callback has already run by the time load
    // returns.
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->isNull());
    EXPECT_TRUE(server.requests().isEmpty());
}

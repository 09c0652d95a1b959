/*
 * Fetches and decodes pictures named by server data under caller-given limits. load checks the
 * address, then starts a GET on the loader's own manager; two watchers abort the reply once it is
 * known to exceed maxBytes, and on finish the final address is checked again, at most maxBytes + 1
 * bytes are read and decode refuses anything too large. done runs once unless the context object
 * is gone.
 */
#include "app/shared/widgets/images/network_image_loader.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

bool NetworkImageLoader::isAllowed(const QUrl &url, const NetworkImageRules &rules)
{
    // The scheme list is matched case-sensitively against a lowercased scheme, so its entries must
    // be lower case.
    return url.isValid() && !url.host().isEmpty() && rules.schemes.contains(url.scheme().toLower());
}

QImage NetworkImageLoader::decode(const QByteArray &bytes, const NetworkImageRules &rules)
{
    // An empty or oversized buffer is refused before any decoder looks at it.
    if (bytes.isEmpty() || bytes.size() > rules.maxBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(64); // megabytes; a hostile header cannot make Qt allocate more
    // The size comes from the header, so a picture with a side past maxSide is refused before its
    // pixels are allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > rules.maxSide || size.height() > rules.maxSide)
        return {};
    return reader.read();
}

QtNetworkImageLoader::QtNetworkImageLoader() : network_(std::make_unique<QNetworkAccessManager>()) {}

QtNetworkImageLoader::~QtNetworkImageLoader() = default;

void QtNetworkImageLoader::load(const QUrl &url, const NetworkImageRules &rules, QObject *context,
                                std::function<void(const QImage &)> done)
{
    QPointer<QObject> alive(context);
    if (!isAllowed(url, rules)) {
        if (alive)
            done(QImage());
        return;
    }
    QNetworkRequest request(url);
    // Never from https down to http; a redirect's target is checked against the rules once it has answered.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setTransferTimeout(10000);
    QNetworkReply *reply = network_->get(request);
    const qint64 maxBytes = rules.maxBytes;
    // One byte over the limit is buffered, so a body of exactly maxBytes is told apart from a
    // larger one.
    reply->setReadBufferSize(maxBytes + 1);
    // Stopped as soon as it is known to be too large: by its announced length, else by what has come.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes]() {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes]() {
        if (reply->bytesAvailable() > maxBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, alive, rules, done = std::move(done)]() {
        reply->deleteLater();
        QImage image;
        // reply->url() is the address after redirects, so a redirect onto a refused scheme or a
        // hostless address yields a null image.
        if (reply->error() == QNetworkReply::NoError && isAllowed(reply->url(), rules))
            image = decode(reply->read(rules.maxBytes + 1), rules);
        if (alive)
            done(image);
    });
}

const Provider<std::shared_ptr<NetworkImageLoader>> networkImageLoaderProvider(
    QStringLiteral("networkImageLoaderProvider"),
    [](Ref &) -> std::shared_ptr<NetworkImageLoader> { return std::make_shared<QtNetworkImageLoader>(); });

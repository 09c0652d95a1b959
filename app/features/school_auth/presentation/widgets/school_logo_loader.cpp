#include "app/features/school_auth/presentation/widgets/school_logo_loader.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

NetworkSchoolLogoLoader::NetworkSchoolLogoLoader() : network_(std::make_unique<QNetworkAccessManager>()) {}

NetworkSchoolLogoLoader::~NetworkSchoolLogoLoader() = default;

bool NetworkSchoolLogoLoader::isAllowed(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QImage NetworkSchoolLogoLoader::decode(const QByteArray &bytes, int sidePixels)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes || sidePixels <= 0)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(16); // megabytes; a hostile header cannot make Qt allocate more
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.scaled(sidePixels, sidePixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

void NetworkSchoolLogoLoader::load(const QUrl &url, int sidePixels, QObject *context,
                                   std::function<void(const QImage &)> done)
{
    QPointer<QObject> alive(context);
    if (!isAllowed(url)) {
        if (alive)
            done(QImage());
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setTransferTimeout(10000);
    QNetworkReply *reply = network_->get(request);
    reply->setReadBufferSize(maxBytes + 1);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, alive, sidePixels, done = std::move(done)]() {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError && isAllowed(reply->url()))
            image = decode(reply->read(maxBytes + 1), sidePixels);
        if (alive)
            done(image);
    });
}

const Provider<std::shared_ptr<SchoolLogoLoader>> schoolLogoLoaderProvider(
    QStringLiteral("schoolLogoLoaderProvider"),
    [](Ref &) -> std::shared_ptr<SchoolLogoLoader> { return std::make_shared<NetworkSchoolLogoLoader>(); });

/*
 * Adapts the shared picture loader to school logos. Each load passes the logo rules (https only,
 * 524288 bytes, 1024 pixels a side). It also scales the decoded result to a filled square before
 * `done` runs. The provider builds this loader over the container's network image loader.
 */
#include "app/features/school_auth/presentation/widgets/school_logo_loader.h"

#include "app/shared/widgets/images/network_image_loader.h"

NetworkSchoolLogoLoader::NetworkSchoolLogoLoader(std::shared_ptr<NetworkImageLoader> images) : images_(std::move(images)) {}

NetworkSchoolLogoLoader::~NetworkSchoolLogoLoader() = default;

NetworkImageRules NetworkSchoolLogoLoader::rules() { return NetworkImageRules{{QStringLiteral("https")}, maxBytes, maxSide}; }

bool NetworkSchoolLogoLoader::isAllowed(const QUrl &url) { return NetworkImageLoader::isAllowed(url, rules()); }

QImage NetworkSchoolLogoLoader::toSquare(const QImage &image, int sidePixels)
{
    // A null picture or a nonpositive side gives a null image, which the tile treats as "no logo".
    if (image.isNull() || sidePixels <= 0)
        return {};
    // Scaling by expanding covers the square in both directions: 200x100 at side 40 becomes 80x40.
    return image.scaled(sidePixels, sidePixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

void NetworkSchoolLogoLoader::load(const QUrl &url, int sidePixels, QObject *context,
                                   std::function<void(const QImage &)> done)
{
    // `done` moves into the wrapper, so the scaling happens in the loader's callback, after
    // download and decode.
    images_->load(url, rules(), context, [sidePixels, done = std::move(done)](const QImage &image) {
        done(toSquare(image, sidePixels));
    });
}

const Provider<std::shared_ptr<SchoolLogoLoader>> schoolLogoLoaderProvider(
    QStringLiteral("schoolLogoLoaderProvider"), [](Ref &ref) -> std::shared_ptr<SchoolLogoLoader> {
        return std::make_shared<NetworkSchoolLogoLoader>(ref.read(networkImageLoaderProvider));
    });

#pragma once

#include "app/core/providers/provider_container.h"

#include <QImage>
#include <QUrl>

#include <functional>
#include <memory>

class NetworkImageLoader;
class QObject;
struct NetworkImageRules;

// Fetches the small school logos of the search list. Logos come from the server, so only https addresses
// are fetched, the download is capped and the decoded size bounded; any failure gives a null image and the
// tile keeps its initials.
class SchoolLogoLoader {
public:
    virtual ~SchoolLogoLoader() = default;
    // Calls `done` once with the picture scaled to `sidePixels` (a null image on failure), unless `context`
    // is gone by then.
    virtual void load(const QUrl &url, int sidePixels, QObject *context, std::function<void(const QImage &)> done) = 0;
};

// The loader of the running program, over the shared picture loader (never the REST client).
class NetworkSchoolLogoLoader final : public SchoolLogoLoader {
public:
    static constexpr qint64 maxBytes = 512 * 1024;
    static constexpr int maxSide = 1024;

    explicit NetworkSchoolLogoLoader(std::shared_ptr<NetworkImageLoader> images);
    ~NetworkSchoolLogoLoader() override;
    void load(const QUrl &url, int sidePixels, QObject *context, std::function<void(const QImage &)> done) override;
    // Whether a logo address may be fetched at all.
    static bool isAllowed(const QUrl &url);
    // Logos: https only, 512 KiB, at most 1024 pixels a side.
    static NetworkImageRules rules();
    // A decoded logo as the tile shows it: a square of `sidePixels`, filled.
    static QImage toSquare(const QImage &image, int sidePixels);

private:
    std::shared_ptr<NetworkImageLoader> images_;
};

extern const Provider<std::shared_ptr<SchoolLogoLoader>> schoolLogoLoaderProvider;

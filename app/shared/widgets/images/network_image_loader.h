#pragma once

#include "app/core/providers/provider_container.h"

#include <QImage>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QObject;

// What a picture from a server may be: the address schemes that are fetched at all, the largest download and
// the largest decoded side. Pictures are addressed by server data, so everything else is refused unfetched.
struct NetworkImageRules {
    QStringList schemes;
    qint64 maxBytes = 0;
    int maxSide = 0;
};

// Fetches pictures named by server data, on a network access manager of its own: no bearer or other REST
// header ever travels with them.
class NetworkImageLoader {
public:
    virtual ~NetworkImageLoader() = default;
    // Calls `done` once with the decoded picture at its own size (a null image on any failure), unless
    // `context` is gone by then.
    virtual void load(const QUrl &url, const NetworkImageRules &rules, QObject *context,
                      std::function<void(const QImage &)> done) = 0;

    // Whether `url` may be fetched under `rules`: a valid address with a host and an allowed scheme.
    static bool isAllowed(const QUrl &url, const NetworkImageRules &rules);
    // Decodes `bytes`; null when they are no picture, too many, or decode larger than allowed.
    static QImage decode(const QByteArray &bytes, const NetworkImageRules &rules);
};

class QtNetworkImageLoader final : public NetworkImageLoader {
public:
    QtNetworkImageLoader();
    ~QtNetworkImageLoader() override;
    void load(const QUrl &url, const NetworkImageRules &rules, QObject *context,
              std::function<void(const QImage &)> done) override;

private:
    std::unique_ptr<QNetworkAccessManager> network_;
};

// Kept alive: one network access manager for every picture of the program.
extern const Provider<std::shared_ptr<NetworkImageLoader>> networkImageLoaderProvider;

#pragma once

#include <QString>
#include <QUrl>

// Registers the compiled-in assets (":/assets/..."). Test programs link the application code through a
// static library, which leaves out the resource object unless something refers to it: every reader of
// ":/assets/..." calls this first. Cheap after the first call.
class AppAssets {
public:
    static void ensureLoaded();

    // Where an asset named as the screens write it ("assets/sounds/boom.mp3") lies among the resources:
    // ":/assets/sounds/boom.mp3", and as a URL for media players "qrc:/assets/sounds/boom.mp3". A path
    // already in resource form is kept.
    static QString resourcePath(const QString &assetPath);
    static QUrl resourceUrl(const QString &assetPath);

    // Picks Qt Multimedia's FFmpeg backend, which decodes the MP3 sounds on every platform, unless
    // QT_MEDIA_BACKEND already names one. Call before the first audio object is made.
    static void chooseMediaBackend();
};

#pragma once

// Registers the compiled-in assets (":/assets/..."). Test programs link the application code through a
// static library, which leaves out the resource object unless something refers to it: every reader of
// ":/assets/..." calls this first. Cheap after the first call.
class AppAssets {
public:
    static void ensureLoaded();

    // Picks Qt Multimedia's FFmpeg backend, which decodes the MP3 sounds on every platform, unless
    // QT_MEDIA_BACKEND already names one. Call before the first audio object is made.
    static void chooseMediaBackend();
};

#pragma once

#include "app/platform/url_launcher.h"

#include <QList>

#include <functional>

// Records every address the program asks to open; `onOpen` plays the browser when a test needs one.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    QList<QUrl> opened;
    bool result = true;
    std::function<void(const QUrl &)> onOpen;

    bool openUrl(const QUrl &url) override
    {
        if (!isAllowed(url))
            return false;
        opened << url;
        if (onOpen)
            onOpen(url);
        return result;
    }
};

#pragma once

#include <QUrl>

// Opens an address in the system's browser or mail program. Only web, mail and telephone addresses are
// opened: an address that came from outside must never start a local program or open a local file.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // False when the address is refused or nothing could open it.
    virtual bool openUrl(const QUrl &url) = 0;

    static bool isAllowed(const QUrl &url);
};

class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool openUrl(const QUrl &url) override;
};

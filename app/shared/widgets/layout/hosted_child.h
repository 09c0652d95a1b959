#pragma once

#include <QPointer>
#include <QWidget>

// The single child a kit container hosts. Swapping it detaches and deletes the old one, adopts the new one
// under `host` (which watches it for layout requests) and tells it the scale it now lives at.
class HostedChild {
public:
    static void replace(QWidget *host, QPointer<QWidget> &slot, QWidget *child);
};

#pragma once

#include <QString>

// An online player as listed and challenged. The router only passes it on; the online-players feature owns
// its fields.
struct GlobalPlayer {
    QString id;
    QString displayName;
    bool operator==(const GlobalPlayer &) const = default;
};

#pragma once

#include "app/features/games/zuno/domain/models/level.h"

#include <QList>
#include <QString>

// Twenty levels played in order under one name.
struct ZunoSection {
    int id = 0;
    QString name;
    QList<Level> levels;

    bool operator==(const ZunoSection &) const = default;
};

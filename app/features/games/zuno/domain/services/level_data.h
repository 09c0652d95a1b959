#pragma once

#include "app/features/games/zuno/domain/models/level.h"
#include "app/features/games/zuno/domain/models/zuno_section.h"

#include <QList>

#include <optional>

// The five sections of twenty generated levels each.
class LevelData {
public:
    // Generated on first use, then kept for the life of the process.
    static const QList<ZunoSection> &sections();
    // A new list of all 100 levels, section 1 first (ids 1 to 100 in order).
    static QList<Level> levels();
    // The id of the section whose levels contain `levelId`, or none for an unknown level.
    static std::optional<int> findSectionId(int levelId);
};

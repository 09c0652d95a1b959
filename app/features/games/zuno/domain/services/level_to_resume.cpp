/*
 * Returns the first level without stored stars, else the section's first level, or 1 for an empty
 * section.
 */
#include "app/features/games/zuno/domain/services/level_to_resume.h"

int getLevelToResume(const ZunoSection &section, const ZunoProgressState &progress)
{
    for (const Level &level : section.levels)
        if (!progress.levelStars.contains(level.id))
            return level.id;
    return section.levels.isEmpty() ? 1 : section.levels.first().id;
}

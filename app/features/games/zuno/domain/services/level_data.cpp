/*
 * Builds the puzzle catalogue once: five named sections of twenty generated levels each, held in a
 * function-local static. The other lookups walk that list.
 */
#include "app/features/games/zuno/domain/services/level_data.h"

#include "app/features/games/zuno/domain/services/level_generator.h"

#include <array>

namespace {

constexpr int kLevelsPerSection = 20;

QList<ZunoSection> buildSections()
{
    const std::array<QString, 5> names = {
        QStringLiteral("The Basics"),
        QStringLiteral("Coin Collector"),
        QStringLiteral("Obstacle Course"),
        QStringLiteral("Logic & Conditions"),
        QStringLiteral("The Master Coder"),
    };
    QList<ZunoSection> sections;
    // Section ids start at 1, and the generator gets each section id with a level number from 1 to
    // 20.
    for (int section = 1; section <= static_cast<int>(names.size()); ++section) {
        QList<Level> levels;
        levels.reserve(kLevelsPerSection);
        for (int n = 1; n <= kLevelsPerSection; ++n)
            levels.append(LevelGenerator::generateLevel(section, n));
        sections.append(ZunoSection{section, names[section - 1], levels});
    }
    return sections;
}

} // namespace

const QList<ZunoSection> &LevelData::sections()
{
    // Built on the first call only; C++ runs this initialisation once, even when several threads
    // make that first call.
    static const QList<ZunoSection> sections = buildSections();
    return sections;
}

// Levels in order, all of section 1 first, 100 in all.
QList<Level> LevelData::levels()
{
    QList<Level> all;
    for (const auto &section : sections())
        all.append(section.levels);
    return all;
}

// Linear search through every section; an id that no level has gives nullopt.
std::optional<int> LevelData::findSectionId(int levelId)
{
    for (const auto &section : sections())
        for (const auto &level : section.levels)
            if (level.id == levelId)
                return section.id;
    return std::nullopt;
}

#pragma once

#include <QString>

#include <optional>

// The weekly quiz's age categories; each travels as its name.
enum class AgeCategory { beginner, intermediate, advanced, expert };

QString ageCategoryName(AgeCategory category);
// The category of an exact name, or none.
std::optional<AgeCategory> ageCategoryFromName(const QString &name);
// The quiz's length for the category: 600, 900, 1200 or 1500 seconds.
int ageCategoryDurationSeconds(AgeCategory category);

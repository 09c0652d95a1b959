#pragma once

#include <QString>

#include <optional>

// The learner's level, lowest first.
enum class PlayerLevel { novice, apprentice, challenger, master };

// "PlayerLevel." followed by the value name.
QString playerLevelText(PlayerLevel level);
QString playerLevelName(PlayerLevel level);

// The level for the stored profile texts: the age category first, the age range when the first gives
// no quiz level; novice when neither does. Never fails.
PlayerLevel playerLevelFromStored(const std::optional<QString> &primary, const std::optional<QString> &fallback);

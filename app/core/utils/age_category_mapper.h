#pragma once

#include <QString>

#include <optional>

// Maps stored age categories and quiz levels onto the four quiz levels.
class AgeCategoryMapper {
public:
    // "beginner", "intermediate", "advanced", "expert", or nothing for an absent, blank or unknown text.
    // A quiz level in any letter case (surrounding blanks ignored) gives itself; "Novice", "Apprentice",
    // "Challenger", "Master" in any letter case give the quiz level at the same position.
    static std::optional<QString> toQuizLevel(const std::optional<QString> &text);
};

#pragma once

#include <QString>

#include <optional>

// Maps a stored level label to the quiz level of the same rank ("Challenger" -> "advanced").
class AgeCategoryMapper {
public:
    // Absent, blank and unknown labels yield none; quiz levels pass through lower-cased.
    static std::optional<QString> toQuizLevel(const std::optional<QString> &label);
};

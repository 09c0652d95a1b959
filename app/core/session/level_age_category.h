#pragma once

#include <QString>

// The backend's age category for a level label of the registration and the profile editor: "Apprentice" →
// "intermediate", "Challenger" → "advanced", "Master" → "expert", anything else → "beginner".
QString ageCategoryForLevel(const QString &levelLabel);

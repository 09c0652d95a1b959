#pragma once

#include <QString>

// A step inside a level, lowest first.
enum class QuestionTier { easy, medium, hard };

// "QuestionTier." followed by the value name.
QString questionTierText(QuestionTier tier);
QString questionTierName(QuestionTier tier);

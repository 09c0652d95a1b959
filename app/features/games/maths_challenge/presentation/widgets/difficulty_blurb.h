#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/domain/questions/question_tier.h"

#include <QString>

// The line under a difficulty tile of the maths hub: what that tier asks of this learner in this topic.
QString difficultyBlurb(PlayerLevel level, QuestionTier tier, QuestionTopic topic);

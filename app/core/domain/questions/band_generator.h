#pragma once

#include "app/core/domain/questions/arithmetic_question.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/domain/questions/question_tier.h"
#include "app/core/domain/random_source.h"

// One arithmetic question of the band for the level and tier, drawn from `random` (stretch clamped to
// 0..1). Band questions have no traps. The draws, in order, are part of the seeded stream.
ArithmeticQuestion bandQuestion(PlayerLevel level, QuestionTier tier, RandomSource &random, double stretch = 0);

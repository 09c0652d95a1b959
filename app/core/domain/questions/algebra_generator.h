#pragma once

#include "app/core/domain/questions/algebra_question.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/domain/questions/question_tier.h"
#include "app/core/domain/random_source.h"

// One algebra question for Challenger or Master, drawn from `random` (stretch clamped to 0..1), with the
// traps that typical errors produce. Lower levels throw std::invalid_argument ("no algebra below
// Challenger") before drawing anything.
AlgebraQuestion algebraQuestion(PlayerLevel level, QuestionTier tier, RandomSource &random, double stretch = 0);

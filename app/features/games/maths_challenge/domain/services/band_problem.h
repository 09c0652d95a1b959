#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/domain/random_source.h"
#include "app/features/games/maths_challenge/domain/models/math_problem.h"

class WallClock;

// A solo practice problem from the shared question engine: the step picks the tier (up to 3 easy, 4 to 6
// medium, 7 up hard); algebra only for Challenger and Master, arithmetic otherwise. Draws, in order: the
// question's, its three wrong answers', three shuffle draws, the id's. `stretch` is the share of the run
// already answered correctly.
MathProblem bandProblem(PlayerLevel level, int difficultyStep, RandomSource &random, QuestionTopic topic,
                        double stretch, const WallClock &clock);

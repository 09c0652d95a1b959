#pragma once

#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/ninja_progress_data.h"
#include "app/core/db/tables/user.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/providers/provider_container.h"
#include "app/core/session/auth_user.h"

#include <optional>

// Live views of the learner's progress over the local database: loading until the first read, then every
// value again after each change of the rows they read. The per-user ones follow the session's user id.

// The session user's users row as an AuthUser, or nothing (signed out, or no row).
extern const Provider<AsyncValue<std::optional<AuthUser>>> localUserProvider;
// The session user's level; novice when signed out.
extern const Provider<AsyncValue<PlayerLevel>> playerLevelProvider;
extern const Provider<AsyncValue<MathsProgressData>> mathsProgressStreamProvider;
extern const Provider<AsyncValue<NinjaProgressData>> ninjaProgressStreamProvider;
extern const Provider<AsyncValue<DailyStreakData>> dailyStreakStreamProvider;
// The sum of stars over all Zuno levels.
extern const Provider<AsyncValue<qint64>> zunoStarsStreamProvider;
// The sum of quiz points over all quiz attempts.
extern const Provider<AsyncValue<qint64>> quizPointsStreamProvider;

// How a users row reads as an AuthUser (age category, registration status and last login are not carried).
AuthUser authUserFromRow(const User &row);

#pragma once

#include "app/core/providers/provider_container.h"

// The learner's total experience: the leaderboard's own score when one is loaded, else the local sum.
extern const Provider<AsyncValue<qint64>> totalXpStreamProvider;

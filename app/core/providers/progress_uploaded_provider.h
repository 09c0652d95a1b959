#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/utils/stream.h"

#include <memory>
#include <variant>

// One event each time the sync manager has pushed the learner's progress and merged the backend's fresh
// totals; what shows server-computed totals (the leaderboard) fetches again on it.
extern const Provider<std::shared_ptr<Stream<std::monostate>>> progressUploadedProvider;

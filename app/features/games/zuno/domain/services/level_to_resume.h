#pragma once

#include "app/features/games/zuno/domain/models/zuno_progress_state.h"
#include "app/features/games/zuno/domain/models/zuno_section.h"

// The level a section opens at: its first level not won yet, or its first level once all are won.
int getLevelToResume(const ZunoSection &section, const ZunoProgressState &progress);

#pragma once

#include "app/core/domain/questions/player_level.h"

#include <qcoro/qcorotask.h>

// What a solo run needs beyond the maths store: the learner's level at its start, and at its end the day's
// play record and a sync request.
class SoloRunServices {
public:
    virtual ~SoloRunServices() = default;

    // May throw; the run then plays at novice level.
    virtual QCoro::Task<PlayerLevel> playerLevel() = 0;
    virtual QCoro::Task<void> recordPlaySession() = 0;
    // Fire and forget.
    virtual void requestSync() = 0;
};

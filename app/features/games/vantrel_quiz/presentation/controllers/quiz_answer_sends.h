#pragma once

#include "app/core/sync/cycle_completion.h"

#include <QMap>

#include <memory>

// The live answer sends of one attempt: which are in flight and which failed in a way worth sending again (no
// reply, a time-out or a 5xx). The end of the attempt waits for the ones in flight before it finishes online.
struct QuizAnswerSends {
    QMap<int, int> failed; // question → option
    int inFlight = 0;
    std::shared_ptr<CycleCompletion> settled = std::make_shared<CycleCompletion>();

    void begin()
    {
        if (inFlight++ == 0)
            settled = std::make_shared<CycleCompletion>();
    }
    void end()
    {
        if (--inFlight == 0)
            settled->complete();
    }
};

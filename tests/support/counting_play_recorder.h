#pragma once

#include "app/core/services/play_recorder.h"
#include "app/core/services/streak_service.h"

#include <memory>
#include <stdexcept>

// Counts the days recorded and the syncs asked for; can fail the day's record as a damaged played-dates
// value does. Given a streak service, it also stores the day through it.
class CountingPlayRecorder final : public PlayRecorder {
public:
    int plays = 0;
    int syncs = 0;
    bool failPlay = false;
    std::shared_ptr<StreakService> streak;

    QCoro::Task<void> recordPlay() override
    {
        ++plays;
        if (failPlay)
            throw std::runtime_error("played_dates is not a JSON array of texts");
        const auto service = streak;
        if (service) {
            auto record = service->recordPlaySession();
            co_await std::move(record);
        }
    }
    void requestSync() override { ++syncs; }
};

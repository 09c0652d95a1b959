#pragma once

#include "dev_backend/backend_module.h"

// The global leaderboard, ranked by each learner's uploaded XP over the games, and the demo learners on it.
class LeaderboardModule final : public BackendModule {
public:
    static constexpr int kTopPlayers = 20;

    void seed(BackendContext &context) override;
    void describeSeeds(BackendContext &context) override;
    void install(BackendContext &context) override;
};

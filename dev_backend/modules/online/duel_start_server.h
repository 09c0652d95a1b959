#pragma once

#include "dev_backend/modules/online/match_game_server.h"

class MatchHub;
class WallClock;

// The least a duel needs to begin: "ninja:match_found" to each player, naming that player's opponent, and the
// match is over at once (no rounds are played here).
class DuelStartServer final : public MatchGameServer {
public:
    DuelStartServer(MatchHub &hub, const WallClock &clock) : hub_(hub), clock_(clock) {}
    void start(const LiveMatch &match) override;
    // Its matches end at the start: nothing runs to resume or stop.
    void resume(const LiveMatch &, const QString &) override {}
    void stopped(const LiveMatch &) override {}

private:
    MatchHub &hub_;
    const WallClock &clock_;
};

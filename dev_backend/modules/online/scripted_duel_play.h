#pragma once

#include "app/features/games/raduza_dired/domain/models/ninja_game_config.h"

#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

class AppTimer;
class MatchHub;
class ScriptedOpponent;
struct BackendContext;

// One report of the scripted opponent's duel game, `at` after play began.
struct ScriptedDuelMove {
    std::chrono::milliseconds at{0};
    QString kind; // "hit", "wrong", "miss" or "game_over"
    int score = 0;
    int combo = 0;
    int lives = 3;
    int scoreDelta = 0;   // hits: the points ScoringService gave
    double reaction = 0;  // hits: seconds from the block's arrival to the answer

    bool operator==(const ScriptedDuelMove &) const = default;
};

// The scripted opponent's 60 s of an easy duel game on the match seed: blocks arrive and fall as the game's own
// MathEngine and DifficultyConfig make them (default tuning); it answers the oldest block 0.8-3.5 s after it
// turns to it, right four times in five (a wrong answer costs the game's penalty and the combo, then it tries
// again), lets about one block in eight land, and ends with "game_over" at 60 s or when its lives are gone.
// Its choices come from a SeededRandom of the seed, so one seed always plays the same game.
std::vector<ScriptedDuelMove> scriptedDuelGame(qint64 seed, const NinjaGameConfig &config = {});

// Plays the scripted opponent's side of its duels: on "ninja:match_found" it plays its script for that match and
// sends what happened as a client does, in "ninja:batch_events" every 500 ms (a game over at once).
class ScriptedDuelPlay {
public:
    static constexpr std::chrono::milliseconds batchInterval{500};

    ScriptedDuelPlay(BackendContext &context, ScriptedOpponent &opponent, std::chrono::milliseconds countdown);
    ~ScriptedDuelPlay();

    // The match ended: nothing more is sent for it.
    void stop(const QString &matchId);

private:
    struct Game;
    void begin(const QString &matchId, qint64 seed);
    void tick(const QString &matchId);

    BackendContext &context_;
    ScriptedOpponent &opponent_;
    std::chrono::milliseconds countdown_;
    std::map<QString, std::unique_ptr<Game>> games_;
};

/*
 * Plays the scripted opponent's whole duel game in advance, then replays the resulting moves in
 * real time. scriptedDuelGame steps a 50 ms frame loop over 60 s, spawning blocks with the game's
 * own spawn and fall timings and drawing its answer choices from a salted SeededRandom, so the
 * result depends only on the seed and config. ScriptedDuelPlay starts one game per match on
 * "ninja:match_found" and stamps play start after the countdown on both the monotonic and the wall
 * clock. A per-match timer then sends every move whose time has passed as one batch, and tick
 * calls stop once the last move is out.
 */
#include "dev_backend/modules/online/scripted_duel_play.h"

#include "app/core/domain/seeded_random.h"
#include "app/core/services/app_clock.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/raduza_dired/domain/services/difficulty_config.h"
#include "app/features/games/raduza_dired/domain/services/scoring_service.h"
#include "app/platform/timer_factory.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/modules/online/duel_block_sequence.h"
#include "dev_backend/modules/online/scripted_opponent.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <climits>
#include <deque>
#include <optional>

namespace {

using std::chrono::milliseconds;

constexpr int kScriptedDuelStepMs = 50; // the simulation's frame
// Length of the simulated play; the loop's last frame falls exactly on it.
constexpr int kScriptedDuelPlayMs = 60000;
constexpr int kScriptedDuelFastestMs = 800;
constexpr int kScriptedDuelReactionSpreadMs = 2700; // up to 3.5 s
// Its choices are drawn apart from the blocks' stream (which the engine draws from the seed itself).
constexpr quint64 kScriptedDuelChoiceSalt = 0x5c81b7ed0d1e2a4bULL;

// One falling block's spawn and landing times, in ms from play start.
struct ScriptedDuelBlock {
    int spawnMs = 0;
    int landMs = 0;
};

} // namespace

std::vector<ScriptedDuelMove> scriptedDuelGame(qint64 seed, const NinjaGameConfig &config)
{
    constexpr GameDifficulty difficulty = GameDifficulty::easy;
    DuelBlockSequence blocks(seed);
    std::size_t spawned = 0;
    // Cast through quint64 so the XOR works on the seed's raw bits, then back to the signed seed
    // type SeededRandom takes.
    SeededRandom choices(static_cast<std::int64_t>(static_cast<quint64>(seed) ^ kScriptedDuelChoiceSalt));
    std::vector<ScriptedDuelMove> moves;
    int score = 0;
    int combo = 0;
    int lives = 3;
    double spawnTimer = 999; // the game spawns on its first frame
    std::deque<ScriptedDuelBlock> falling;
    // Empty while no answer is planned for the oldest block; plan sets it.
    std::optional<int> answerAt; // INT_MAX: it lets the oldest block land

    // Each report snapshots score, combo and lives as they stand at that moment.
    const auto report = [&](int at, const QString &kind, int delta = 0, double reaction = 0) {
        moves.push_back(ScriptedDuelMove{milliseconds(at), kind, score, combo, lives, delta, reaction});
    };
    // One time in eight it returns INT_MAX, which now never reaches, so the oldest block is left
    // to land. Otherwise it returns now + 800 + up to 2700 ms, e.g. a draw of 0.5 at now = 1000
    // gives 3150.
    const auto plan = [&](int now) {
        if (choices.nextInt(8) == 0)
            return INT_MAX;
        return now + kScriptedDuelFastestMs + static_cast<int>(choices.nextDouble() * kScriptedDuelReactionSpreadMs);
    };

    // Frames at 50, 100, … 60000 ms: 1200 in all. The choice stream is shared by planning and
    // answering, so its draws happen in frame order.
    for (int now = kScriptedDuelStepMs; now <= kScriptedDuelPlayMs; now += kScriptedDuelStepMs) {
        // spawnTimer counts seconds; starting at 999 makes the first frame spawn.
        spawnTimer += kScriptedDuelStepMs / 1000.0;
        if (spawnTimer >= DifficultyConfig::getSpawnRate(difficulty, score, config)) {
            // The same draws as the game's spawn.
            blocks.powerUpAt(spawned++);
            // Fall time in seconds becomes a landing time in ms, truncated, e.g. 4.2 s spawned at
            // 1000 lands at 5200.
            const double fall = DifficultyConfig::getFallTime(difficulty, score, config);
            falling.push_back({now, now + static_cast<int>(fall * 1000)});
            spawnTimer = 0;
        }
        // Every block whose landing time has come is removed. Several can land in one frame, each
        // costing a life, resetting the combo and reporting its own "miss".
        for (auto it = falling.begin(); it != falling.end();) {
            if (it->landMs > now) {
                ++it;
                continue;
            }
            // Only the front block has a planned answer, so its plan is dropped when it lands; a
            // later block landing leaves the plan in place.
            if (it == falling.begin())
                answerAt.reset();
            it = falling.erase(it);
            --lives;
            combo = 0;
            report(now, QStringLiteral("miss"));
            if (lives < 1) {
                report(now, QStringLiteral("game_over"));
                return moves;
            }
        }
        if (falling.empty())
            continue;
        // The plan is made on the first frame a block is oldest and has none.
        if (!answerAt)
            answerAt = plan(now);
        if (now < *answerAt)
            continue;
        // Four in five answers are right.
        if (choices.nextInt(5) != 0) {
            // Reaction counts from the block's spawn, not from when the plan was made, e.g.
            // spawned at 1000 and answered at 3150 gives 2.15 s.
            const double reaction = (now - falling.front().spawnMs) / 1000.0;
            const int points = ScoringService::calculatePoints(combo, false, reaction);
            score += points;
            ++combo;
            falling.pop_front();
            answerAt.reset();
            report(now, QStringLiteral("hit"), points, reaction);
        } else {
            // The penalty never takes the score below 0. The same block gets a fresh plan, which
            // may again be INT_MAX.
            score = std::max(0, score - ScoringService::kWrongPenalty);
            combo = 0;
            answerAt = plan(now);
            report(now, QStringLiteral("wrong"));
        }
    }
    // Reached only when lives last the whole minute, so the game over is stamped at 60000.
    report(kScriptedDuelPlayMs, QStringLiteral("game_over"));
    return moves;
}

// State of one match's replay: the precomputed moves, how many of them are already sent, play
// start on both clocks, and the timer that drives tick.
struct ScriptedDuelPlay::Game {
    std::vector<ScriptedDuelMove> moves;
    std::size_t sent = 0;
    milliseconds playStart{0};  // on the monotonic clock
    QDateTime playStartWall;
    std::unique_ptr<AppTimer> timer;
};

ScriptedDuelPlay::ScriptedDuelPlay(BackendContext &context, ScriptedOpponent &opponent, milliseconds countdown)
    : context_(context), opponent_(opponent), countdown_(countdown)
{
    // Events without a matchId or a numeric seed are ignored. JSON numbers arrive as doubles,
    // hence isDouble before toInteger.
    opponent.onEvent(QStringLiteral("ninja:match_found"), [this](const QJsonObject &data) {
        const QJsonValue seed = data.value(QStringLiteral("seed"));
        const QString matchId = data.value(QStringLiteral("matchId")).toString();
        if (!matchId.isEmpty() && seed.isDouble())
            begin(matchId, seed.toInteger());
    });
}

ScriptedDuelPlay::~ScriptedDuelPlay() = default;

void ScriptedDuelPlay::begin(const QString &matchId, qint64 seed)
{
    auto game = std::make_unique<Game>();
    // Uses the default NinjaGameConfig.
    game->moves = scriptedDuelGame(seed);
    // Move times are offsets from this point, which lies one countdown after the match was found.
    game->playStart = context_.monotonic.elapsed() + countdown_;
    // The wall-clock twin of playStart, used only for the event timestamps.
    game->playStartWall = context_.clock.now().addMSecs(countdown_.count());
    game->timer = context_.timers.createTimer();
    // The timer itself is the connection's context, so the connection goes away with the timer.
    QObject::connect(game->timer.get(), &AppTimer::timeout, game->timer.get(), [this, matchId]() { tick(matchId); });
    game->timer->start(batchInterval);
    // A second match_found for the same matchId replaces the Game, and the unique_ptr then deletes
    // the old timer.
    games_[matchId] = std::move(game);
}

void ScriptedDuelPlay::tick(const QString &matchId)
{
    const auto found = games_.find(matchId);
    if (found == games_.end())
        return;
    Game &game = *found->second;
    // Negative during the countdown, and every move is at 50 ms or later, so nothing is sent
    // before play starts.
    const milliseconds played = context_.monotonic.elapsed() - game.playStart;
    QJsonArray batch;
    // Moves are in time order because the simulation's clock only moves forward, so the loop stops
    // at the first one still due.
    while (game.sent < game.moves.size() && game.moves[game.sent].at <= played) {
        const ScriptedDuelMove &move = game.moves[game.sent++];
        QJsonObject event{{QStringLiteral("matchId"), matchId},
                          {QStringLiteral("playerId"), ScriptedOpponent::kId},
                          {QStringLiteral("timestamp"), game.playStartWall.addMSecs(move.at.count()).toMSecsSinceEpoch()},
                          {QStringLiteral("kind"), move.kind},
                          {QStringLiteral("currentScore"), move.score},
                          {QStringLiteral("currentCombo"), move.combo},
                          {QStringLiteral("currentLives"), move.lives}};
        // Only hits carry scoreDelta.
        if (move.kind == QLatin1String("hit"))
            event.insert(QStringLiteral("scoreDelta"), move.scoreDelta);
        batch.append(event);
    }
    const bool done = game.sent == game.moves.size();
    // stop destroys this Game, so nothing of it is used after this point; the batch is a local
    // array and still goes out.
    if (done)
        stop(matchId);
    // Its game over goes out with the batch that holds it, at the tick it falls in, as a client's would.
    if (!batch.isEmpty())
        opponent_.sendEvent(QStringLiteral("ninja:batch_events"), batch);
}

void ScriptedDuelPlay::stop(const QString &matchId)
{
    const auto found = games_.find(matchId);
    if (found == games_.end())
        return;
    // It may be this game's own tick that ends the match: the timer goes once that tick has returned.
    found->second->timer->stop();
    // release takes the timer out of the unique_ptr, so erasing the Game does not delete it at
    // once.
    found->second->timer.release()->deleteLater();
    games_.erase(found);
}

#include "dev_backend/modules/online/duel_game_server.h"

#include "app/core/services/app_clock.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/raduza_dired/domain/models/ninja_game_config.h"
#include "app/features/games/raduza_dired/domain/models/ninja_star.h"
#include "app/features/games/raduza_dired/domain/services/difficulty_config.h"
#include "app/features/games/raduza_dired/domain/services/scoring_service.h"
#include "app/platform/timer_factory.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/modules/online/duel_block_sequence.h"
#include "dev_backend/modules/online/match_hub.h"
#include "dev_backend/modules/online/scripted_duel_play.h"
#include "dev_backend/modules/online/scripted_opponent.h"
#include "fake_backend/fake_ws_server.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {
// The duel's tuning: the game's defaults (the duel never replaces them), on easy.
const NinjaGameConfig &duelTuning()
{
    static const NinjaGameConfig defaults;
    return defaults;
}
constexpr GameDifficulty kDuelDifficulty = GameDifficulty::easy;
// The fastest reaction: the game's largest reaction bonus.
constexpr double kDuelFastestReaction = 0.0;
// A bomb's star lands this long after its hit, on the player's clock, at the earliest...
constexpr qint64 kDuelStarFlightMs = qint64(NinjaStar::kFlightSeconds * 1000);
// ...and within this, unless a frame of the game came far later than it should.
constexpr qint64 kDuelStarAirborneMs = 1000;
// More readings of one player's game than honest play ever keeps: past them, the ones with the fewest blocks
// left go.
constexpr std::size_t kDuelMostReadings = 32;

// How many blocks the game can have spawned after `played` of play when its score was never above `highest`:
// the first on the first frame, each next one a spawn interval later, and the interval only shrinks as the
// score grows. A client's play starts after the server's (it hears of the match later), so it has had no more.
std::size_t blocksSpawnedBy(std::chrono::milliseconds played, int highest)
{
    const double seconds = std::chrono::duration<double>(played).count();
    return 1 + static_cast<std::size_t>(std::floor(seconds / DifficultyConfig::getSpawnRate(kDuelDifficulty, highest, duelTuning())));
}

// The longest a block falls: the game's fall time at score 0 (it only shortens as the score grows).
double longestDuelFall() { return DifficultyConfig::getFallTime(kDuelDifficulty, 0, duelTuning()); }

// How many blocks can be falling at once: the longest fall over the shortest spawn interval.
int blocksFallingAtOnce(int highest)
{
    return 1 + static_cast<int>(std::floor(longestDuelFall() / DifficultyConfig::getSpawnRate(kDuelDifficulty, highest, duelTuning())));
}

// The latest play time at which block `index` can still be on the field: it spawns at the latest `index` longest
// spawn intervals (score 0) into the game and leaves the field at the latest a longest fall later; its hit may
// come `grace` after that.
std::chrono::milliseconds latestOnField(std::size_t index, std::chrono::milliseconds grace)
{
    const double longestInterval = DifficultyConfig::getSpawnRate(kDuelDifficulty, 0, duelTuning());
    const double seconds = static_cast<double>(index) * longestInterval + longestDuelFall();
    return std::chrono::milliseconds(static_cast<qint64>(std::floor(seconds * 1000))) + grace;
}

// The first block from `from` that can still be on the field after `played` of play (the server's play, which
// starts before the client's).
std::size_t firstBlockOnField(std::size_t from, std::chrono::milliseconds played, std::chrono::milliseconds grace)
{
    const double longestInterval = DifficultyConfig::getSpawnRate(kDuelDifficulty, 0, duelTuning());
    const double seconds = std::chrono::duration<double>(played - grace).count() - longestDuelFall();
    if (seconds <= 0)
        return from;
    // Block i has surely gone when its latest spawn, i intervals in, lies before that: the first ceil(seconds / interval).
    const auto gone = static_cast<std::size_t>(std::ceil(seconds / longestInterval - 1e-9));
    return std::max(from, gone);
}
} // namespace

DuelGameServer::DuelGameServer(BackendContext &context, MatchHub &hub, ScriptedOpponent &opponent)
    : context_(context), hub_(hub), scripted_(std::make_unique<ScriptedDuelPlay>(context, opponent, countdown))
{
    context.onWsEvent(QStringLiteral("ninja:batch_events"), [this](const WsConnection &connection, const QJsonObject &envelope) {
        batchReceived(connection, envelope);
    });
}

DuelGameServer::~DuelGameServer()
{
    for (auto &[id, duel] : duels_)
        delete duel.scope.data();
}

void DuelGameServer::start(const LiveMatch &match)
{
    Duel duel;
    duel.players = match.players;
    for (const QString &player : match.players)
        duel.tallies[player] = Tally{};
    duel.foundAt = context_.monotonic.elapsed();
    duel.scope = new QObject();
    duel.blocks = std::make_shared<DuelBlockSequence>(match.seed);
    const QString matchId = match.id;
    context_.timers.singleShot(countdown + playTime + resultsGrace, duel.scope, [this, matchId]() { endWithResults(matchId); });
    duels_[matchId] = duel;

    QJsonArray players;
    for (const QString &player : match.players)
        players.append(QJsonObject{{QStringLiteral("id"), player}, {QStringLiteral("name"), hub_.playerName(player)}});
    const qint64 startTime = context_.clock.now().toMSecsSinceEpoch();
    for (const QString &player : match.players) {
        const QString opponent = match.opponentOf(player);
        hub_.send(player, QStringLiteral("ninja:match_found"),
                  QJsonObject{{QStringLiteral("matchId"), matchId},
                              {QStringLiteral("opponentId"), opponent},
                              {QStringLiteral("opponentName"), hub_.playerName(opponent)},
                              {QStringLiteral("players"), players},
                              {QStringLiteral("seed"), match.seed},
                              {QStringLiteral("startTime"), startTime}});
    }
}

void DuelGameServer::batchReceived(const WsConnection &connection, const QJsonObject &envelope)
{
    const auto batch = readDuelBatch(envelope.value(QStringLiteral("data")));
    if (!batch) {
        context_.log(QStringLiteral("ninja:batch_events ignored: ") + batch.error());
        return;
    }
    const QString sender = connection.user;
    const auto found = duels_.find(batch->matchId);
    if (found == duels_.end() || !hub_.runningMatch(batch->matchId, sender)) {
        context_.log(QStringLiteral("ninja:batch_events ignored: not a running duel of the sender"));
        return;
    }
    Duel &duel = found->second;
    Tally &tally = duel.tallies[sender];
    hear(duel, tally, context_.monotonic.elapsed());
    const QString other = duel.players.value(duel.players.value(0) == sender ? 1 : 0);
    for (const DuelWireEvent &event : batch->events) {
        // A player's game over is final: what a client sends after it changes nothing.
        if (tally.gameOver)
            break;
        const std::optional<DuelWireEvent> counted = count(duel, tally, event);
        decide(duel);
        if (counted)
            hub_.send(other, QStringLiteral("ninja:opponent_event"), relayedDuelEvent(batch->matchId, sender, *counted));
    }
    const bool allOver = std::all_of(duel.tallies.begin(), duel.tallies.end(), [](const auto &entry) { return entry.second.gameOver; });
    const bool allOutOfLives = std::all_of(duel.tallies.begin(), duel.tallies.end(), [](const auto &entry) { return entry.second.lives <= 0; });
    if (allOver || allOutOfLives)
        endWithResults(batch->matchId);
}

std::chrono::milliseconds DuelGameServer::playedBy(const Duel &duel, std::chrono::milliseconds now)
{
    // The clock stops at the end of play: a burst held back for the results grace meets no later blocks.
    return std::min<std::chrono::milliseconds>(now - duel.foundAt - countdown, playTime);
}

void DuelGameServer::hear(const Duel &duel, Tally &tally, std::chrono::milliseconds now)
{
    // Only what lies in play counts, and a batch a flush apart is the game running: the rest may have been a pause.
    const auto played = std::max(playedBy(duel, now), std::chrono::milliseconds(0));
    if (played > tally.lastHeard)
        tally.quiet += std::max(std::chrono::milliseconds(0), played - tally.lastHeard - streamBeat);
    tally.lastHeard = std::max(tally.lastHeard, played);
}

std::chrono::milliseconds DuelGameServer::gameTime(const Tally &tally, Reading &reading, std::chrono::milliseconds played,
                                                   bool answersBlock)
{
    if (answersBlock) {
        // A hit or a catch for the oldest block of the reading, after that block's latest landing: the game was
        // paused meanwhile (its blocks stood still). The player's clock is held back as far as the stream was
        // quiet, and stays so for the blocks after it, as in the paused game.
        const auto behind = played - reading.paused - latestOnField(reading.counted, landingGrace);
        if (behind.count() > 0)
            reading.paused += std::clamp(behind, std::chrono::milliseconds(0), tally.quiet - reading.paused);
    }
    return played - reading.paused;
}

std::vector<DuelGameServer::Reading> DuelGameServer::unseenLeavings(const Tally &tally, const DuelWireEvent &event,
                                                                   std::chrono::milliseconds played)
{
    const bool answersBlock = event.kind == QLatin1String("hit") || event.kind == QLatin1String("power_up");
    const bool landing = event.kind == QLatin1String("miss");
    std::vector<Reading> out;
    for (const Reading &reading : tally.readings) {
        const std::size_t spawned = blocksSpawnedBy(played - reading.paused, tally.highestScore);
        std::vector<Reading> ways{reading};
        if (reading.blast && (answersBlock || landing)) {
            const Blast blast = *reading.blast;
            std::optional<qint64> since;
            if (event.timestamp && blast.stamp)
                since = *event.timestamp - *blast.stamp;
            ways.clear();
            // The star still in the air: the blocks it froze are answered as any others (none of them lands).
            if (answersBlock && (!since || *since <= kDuelStarAirborneMs))
                ways.push_back(reading);
            // The star landed: the blocks it found falling went, and so did one that came during its flight.
            if (!since || *since >= kDuelStarFlightMs) {
                Reading cleared = reading;
                cleared.blast.reset();
                cleared.counted = std::max(reading.counted, blast.end);
                ways.push_back(cleared);
                if (blast.end < spawned) {
                    cleared.counted = std::max(reading.counted, blast.end + 1);
                    ways.push_back(cleared);
                }
            }
            if (ways.empty())
                ways.push_back(reading);
        }
        // A shield held may have taken the landing of the oldest block (never one a star froze) since the last event.
        if (event.kind != QLatin1String("game_over")) {
            for (std::size_t i = 0, n = ways.size(); i < n; ++i) {
                const Reading &way = ways[i];
                const bool frozen = way.blast && way.counted < way.blast->end;
                if (way.shield && !frozen && way.counted < spawned) {
                    Reading took = way;
                    took.shield = false;
                    ++took.counted;
                    ways.push_back(took);
                }
            }
        }
        out.insert(out.end(), ways.begin(), ways.end());
    }
    keepDistinct(out);
    return out;
}

void DuelGameServer::keepDistinct(std::vector<Reading> &readings)
{
    const auto key = [](const Reading &r) {
        const std::optional<std::pair<std::size_t, std::optional<qint64>>> blast =
            r.blast ? std::optional(std::pair(r.blast->end, r.blast->stamp)) : std::nullopt;
        return std::tuple(r.counted, r.caught, r.doubleEnds, r.shield, blast);
    };
    // Of readings alike but for their pauses, the one with the shortest keeps every block the others have.
    std::stable_sort(readings.begin(), readings.end(), [&](const Reading &a, const Reading &b) {
        return key(a) < key(b) || (key(a) == key(b) && a.paused < b.paused);
    });
    readings.erase(std::unique(readings.begin(), readings.end(), [&](const Reading &a, const Reading &b) { return key(a) == key(b); }),
                   readings.end());
    if (readings.size() > kDuelMostReadings)
        readings.resize(kDuelMostReadings);
}

std::optional<DuelWireEvent> DuelGameServer::count(Duel &duel, Tally &tally, const DuelWireEvent &event) const
{
    const std::chrono::milliseconds now = context_.monotonic.elapsed();
    const auto played = playedBy(duel, now);
    DuelWireEvent told = event;
    told.scoreDelta.reset();
    if (played.count() >= 0) {
        tally.readings = unseenLeavings(tally, event, played);
        if (event.kind == QLatin1String("hit")) {
            const std::optional<int> earned = countHit(duel, tally, event, played, now);
            if (!earned)
                return std::nullopt;
            told.scoreDelta = *earned;
        } else {
            const bool catches = event.kind == QLatin1String("power_up");
            for (Reading &reading : tally.readings) {
                // Blocks fall and come on the player's own game time: the server's play less the pauses it has seen.
                const auto game = gameTime(tally, reading, played, catches);
                if (event.kind == QLatin1String("miss")) {
                    ++reading.counted;
                    reading.shield = false; // it would have taken this landing
                } else if (event.kind == QLatin1String("wrong")) {
                    reading.shield = false; // it would have taken this answer
                } else if (catches) {
                    // A catch is for a block still on the field. Believed only for a power-up the sequence has
                    // spawned and nothing has counted yet; its hit comes next.
                    reading.counted = firstBlockOnField(reading.counted, game, landingGrace);
                    const PowerUpType type = event.powerUpType == QLatin1String("doublePoints") ? PowerUpType::double_ : PowerUpType::shield;
                    reading.caught = duel.blocks->find(type, reading.counted, blocksSpawnedBy(game, tally.highestScore));
                }
            }
            keepDistinct(tally.readings);
            if (event.kind == QLatin1String("wrong")) {
                // As in the game: the penalty never takes the score below 0, and the combo stays.
                tally.score = std::max(0, tally.score - ScoringService::kWrongPenalty);
                ++tally.wrongs;
            } else if (event.kind == QLatin1String("miss")) {
                tally.lives = std::max(0, tally.lives - 1);
                tally.combo = 0;
                ++tally.landed;
            } else if (event.kind == QLatin1String("game_over")) {
                tally.gameOver = true;
            }
        }
    } else if (event.kind == QLatin1String("hit")) {
        return std::nullopt; // the countdown: nobody plays yet
    }
    told.currentScore = tally.score;
    told.currentCombo = tally.combo;
    told.currentLives = tally.lives;
    return told;
}

std::optional<int> DuelGameServer::countHit(Duel &duel, Tally &tally, const DuelWireEvent &event, std::chrono::milliseconds played,
                                            std::chrono::milliseconds now) const
{
    const int claimed = event.scoreDelta.value_or(0);
    // What each reading allows the hit: none when it has no block left for it.
    struct Allowance {
        Reading reading;
        int most = 0;
        std::optional<int> allowed;
        std::optional<std::size_t> bomb;
    };
    std::vector<Allowance> allowances;
    for (const Reading &before : tally.readings) {
        Allowance a;
        a.reading = before;
        Reading &reading = a.reading;
        const auto game = gameTime(tally, reading, played, true);
        const std::size_t spawned = blocksSpawnedBy(game, tally.highestScore);
        // A hit is for a block still on the field: those that have surely landed by now are passed by. Blocks are
        // answered oldest first, and the reading's count never runs ahead of the game's.
        reading.counted = firstBlockOnField(reading.counted, game, landingGrace);
        if (reading.counted >= spawned) {
            allowances.push_back(std::move(a));
            continue;
        }
        const bool doubled = reading.doubleEnds && now <= *reading.doubleEnds;
        a.most = ScoringService::calculatePoints(tally.combo, doubled, kDuelFastestReaction);
        a.allowed = a.most;
        const bool catching = reading.caught && *reading.caught >= reading.counted;
        // The hit may be for the oldest block, or, claiming a bomb's bonus, for the first bomb not yet counted.
        std::optional<std::size_t> bomb;
        if (!catching && claimed > a.most)
            bomb = duel.blocks->find(PowerUpType::bomb, reading.counted, spawned);
        allowances.push_back(a);
        if (bomb) {
            // A bomb earns its bonus for each other block still falling: those come after it, never more than
            // can be falling at once.
            const int falling = std::min(static_cast<int>(spawned - *bomb - 1), blocksFallingAtOnce(tally.highestScore) - 1);
            a.allowed = a.most + ScoringService::kBombBonusPerBlock * std::max(0, falling);
            a.bomb = bomb;
            allowances.push_back(std::move(a));
        }
    }
    std::optional<int> best;
    for (const Allowance &a : allowances)
        if (a.allowed && (!best || *a.allowed > *best))
            best = a.allowed;
    if (!best) {
        // No reading has a block for it: it counts for nothing, but the time it shows has passed.
        tally.readings.clear();
        for (const Allowance &a : allowances)
            tally.readings.push_back(a.reading);
        keepDistinct(tally.readings);
        return std::nullopt;
    }
    const int earned = std::min(claimed, *best);
    std::vector<Reading> next;
    for (Allowance &a : allowances) {
        if (!a.allowed || *a.allowed < earned)
            continue; // this reading cannot explain the hit
        Reading reading = a.reading;
        const std::optional<std::size_t> caught = std::exchange(reading.caught, std::nullopt);
        if (caught && *caught >= reading.counted) {
            reading.counted = *caught + 1;
            if (duel.blocks->powerUpAt(*caught) == PowerUpType::double_) {
                // The hit that caught a double earns single points; the window opens with it, and a second
                // double within it ends with the first (as in the game).
                if (!reading.doubleEnds || now > *reading.doubleEnds)
                    reading.doubleEnds = now + std::chrono::milliseconds(qRound64(ScoringService::kPowerUpSeconds * 1000)) + doubleGrace;
            } else {
                reading.shield = true;
            }
        } else {
            const std::size_t block = a.bomb.value_or(reading.counted);
            reading.counted = block + 1;
            if (duel.blocks->powerUpAt(block) == PowerUpType::bomb) {
                // The blocks it found falling, which its bonus counts, stay answerable until its star lands.
                const int beside = earned > a.most ? (earned - a.most + ScoringService::kBombBonusPerBlock - 1) / ScoringService::kBombBonusPerBlock : 0;
                Blast blast{block + 1 + static_cast<std::size_t>(beside), event.timestamp};
                if (reading.blast) {
                    // A star already in the air lands first and clears them all.
                    blast.end = std::max(blast.end, reading.blast->end);
                    blast.stamp = reading.blast->stamp;
                }
                reading.blast = blast;
            }
        }
        next.push_back(reading);
    }
    keepDistinct(next);
    tally.readings = std::move(next);
    tally.score += earned;
    tally.highestScore = std::max(tally.highestScore, tally.score);
    ++tally.combo;
    ++tally.hits;
    return earned;
}

QJsonValue DuelGameServer::leader(const Duel &duel)
{
    const QString p1 = duel.players.value(0);
    const QString p2 = duel.players.value(1);
    const int first = duel.tallies.at(p1).score;
    const int second = duel.tallies.at(p2).score;
    return first > second ? QJsonValue(p1) : second > first ? QJsonValue(p2) : QJsonValue(QJsonValue::Null);
}

void DuelGameServer::decide(Duel &duel)
{
    if (duel.verdict)
        return;
    for (const QString &player : duel.players) {
        const QString other = duel.players.value(duel.players.value(0) == player ? 1 : 0);
        const Tally &mine = duel.tallies.at(player);
        if (mine.lives <= 0 && mine.score < duel.tallies.at(other).score) {
            duel.verdict = QJsonValue(other);
            return;
        }
    }
    if (std::all_of(duel.tallies.begin(), duel.tallies.end(), [](const auto &entry) { return entry.second.lives <= 0; }))
        duel.verdict = leader(duel);
}

QJsonObject DuelGameServer::tallyJson(const Tally &tally)
{
    return QJsonObject{{QStringLiteral("score"), tally.score},
                       {QStringLiteral("combo"), tally.combo},
                       {QStringLiteral("lives"), tally.lives},
                       {QStringLiteral("hits"), tally.hits},
                       {QStringLiteral("misses"), tally.wrongs + tally.landed}};
}

double DuelGameServer::secondsRemaining(const Duel &duel) const
{
    const auto played = context_.monotonic.elapsed() - duel.foundAt - countdown;
    const double left = std::chrono::duration<double>(playTime - played).count();
    return std::clamp(left, 0.0, std::chrono::duration<double>(playTime).count());
}

void DuelGameServer::resume(const LiveMatch &match, const QString &userId)
{
    const auto found = duels_.find(match.id);
    if (found == duels_.end())
        return;
    const Duel &duel = found->second;
    const QString other = match.opponentOf(userId);
    hub_.send(userId, QStringLiteral("ninja:resume_state"),
              QJsonObject{{QStringLiteral("matchId"), match.id},
                          {QStringLiteral("selfTally"), tallyJson(duel.tallies.at(userId))},
                          {QStringLiteral("opponentTally"), tallyJson(duel.tallies.at(other))},
                          {QStringLiteral("secondsRemaining"), secondsRemaining(duel)}});
}

void DuelGameServer::endWithResults(const QString &matchId)
{
    const auto found = duels_.find(matchId);
    if (found == duels_.end())
        return;
    const Duel duel = found->second;
    drop(matchId);
    const QString p1 = duel.players.value(0);
    const QString p2 = duel.players.value(1);
    const Tally &first = duel.tallies.at(p1);
    const Tally &second = duel.tallies.at(p2);
    const QJsonValue winner = duel.verdict.value_or(leader(duel));
    const auto line = [](const QString &userId, const Tally &tally) {
        return QJsonObject{{QStringLiteral("userId"), userId},
                           {QStringLiteral("score"), tally.score},
                           {QStringLiteral("hits"), tally.hits},
                           {QStringLiteral("misses"), tally.wrongs + tally.landed}};
    };
    hub_.conclude(matchId, QStringLiteral("ninja:match_results"),
                  QJsonObject{{QStringLiteral("matchId"), matchId},
                              {QStringLiteral("winnerId"), winner},
                              {QStringLiteral("p1"), line(p1, first)},
                              {QStringLiteral("p2"), line(p2, second)}});
}

void DuelGameServer::stopped(const LiveMatch &match) { drop(match.id); }

void DuelGameServer::drop(const QString &matchId)
{
    const auto found = duels_.find(matchId);
    if (found == duels_.end())
        return;
    // The duel's own timer may be the caller: its scope goes once that call has returned.
    if (found->second.scope)
        found->second.scope->deleteLater();
    duels_.erase(found);
    scripted_->stop(matchId);
}

#include "dev_backend/modules/online/duel_game_server.h"

#include "app/core/services/app_clock.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/raduza_dired/domain/models/ninja_game_config.h"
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

std::chrono::milliseconds DuelGameServer::gameTime(Tally &tally, std::chrono::milliseconds played, bool answersBlock)
{
    if (answersBlock) {
        // A hit or a catch for the oldest block the server holds, after that block's latest landing: the game was
        // paused meanwhile (its blocks stood still). The player's clock is held back as far as the stream was
        // quiet, and stays so for the blocks after it, as in the paused game.
        const auto behind = played - tally.paused - latestOnField(tally.counted, landingGrace);
        if (behind.count() > 0)
            tally.paused += std::clamp(behind, std::chrono::milliseconds(0), tally.quiet - tally.paused);
    }
    return played - tally.paused;
}

std::optional<DuelWireEvent> DuelGameServer::count(Duel &duel, Tally &tally, const DuelWireEvent &event) const
{
    const std::chrono::milliseconds now = context_.monotonic.elapsed();
    const auto played = playedBy(duel, now);
    DuelWireEvent told = event;
    told.scoreDelta.reset();
    if (played.count() >= 0) {
        const bool answersBlock = event.kind == QLatin1String("hit") || event.kind == QLatin1String("power_up");
        // Blocks fall and come on the player's own game time: the server's play less the pauses it has seen.
        const auto game = gameTime(tally, played, answersBlock);
        const std::size_t spawned = blocksSpawnedBy(game, tally.highestScore);
        // A hit or a catch is for a block still on the field: those that have surely landed by now are passed by.
        if (answersBlock)
            tally.counted = firstBlockOnField(tally.counted, game, landingGrace);
        if (event.kind == QLatin1String("hit")) {
            const std::optional<int> earned = countHit(duel, tally, event, spawned, now);
            if (!earned)
                return std::nullopt;
            told.scoreDelta = *earned;
        } else if (event.kind == QLatin1String("wrong")) {
            // As in the game: the penalty never takes the score below 0, and the combo stays.
            tally.score = std::max(0, tally.score - ScoringService::kWrongPenalty);
            ++tally.wrongs;
        } else if (event.kind == QLatin1String("miss")) {
            tally.lives = std::max(0, tally.lives - 1);
            tally.combo = 0;
            ++tally.landed;
            ++tally.counted;
        } else if (event.kind == QLatin1String("power_up")) {
            // Believed only for a double the sequence has spawned and nothing has counted yet; its hit comes next.
            if (event.powerUpType == QLatin1String("doublePoints"))
                tally.doubleCaught = duel.blocks->find(PowerUpType::double_, tally.counted, spawned);
        } else if (event.kind == QLatin1String("game_over")) {
            tally.gameOver = true;
        }
    } else if (event.kind == QLatin1String("hit")) {
        return std::nullopt; // the countdown: nobody plays yet
    }
    told.currentScore = tally.score;
    told.currentCombo = tally.combo;
    told.currentLives = tally.lives;
    return told;
}

std::optional<int> DuelGameServer::countHit(Duel &duel, Tally &tally, const DuelWireEvent &event, std::size_t spawned,
                                            std::chrono::milliseconds now) const
{
    // Blocks are answered oldest first. A block the server did not see go (a shielded landing, a bomb's late
    // clearing) is still counted as there: the server's count never runs ahead of the game's.
    if (tally.counted >= spawned)
        return std::nullopt;
    const bool doubled = tally.doubleEnds && now <= *tally.doubleEnds;
    const int most = ScoringService::calculatePoints(tally.combo, doubled, kDuelFastestReaction);
    const int claimed = event.scoreDelta.value_or(0);
    int earned = std::min(claimed, most);
    const std::optional<std::size_t> caughtDouble = std::exchange(tally.doubleCaught, std::nullopt);
    if (caughtDouble && *caughtDouble >= tally.counted) {
        // The hit that caught a double earns single points; the window opens with it, and a second double
        // within it ends with the first (as in the game).
        tally.counted = *caughtDouble + 1;
        if (!tally.doubleEnds || now > *tally.doubleEnds)
            tally.doubleEnds = now + std::chrono::milliseconds(qRound64(ScoringService::kPowerUpSeconds * 1000)) + doubleGrace;
    } else if (const auto bomb = claimed > most ? duel.blocks->find(PowerUpType::bomb, tally.counted, spawned) : std::nullopt) {
        // A bomb earns its bonus for each other block still falling: those come after it, never more than can be
        // falling at once. They stay answerable until its blast reaches them, so they are not counted here.
        const int falling = std::min(static_cast<int>(spawned - *bomb - 1), blocksFallingAtOnce(tally.highestScore) - 1);
        earned = std::min(claimed, most + ScoringService::kBombBonusPerBlock * std::max(0, falling));
        tally.counted = *bomb + 1;
    } else {
        ++tally.counted;
    }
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

#pragma once

#include "dev_backend/modules/online/duel_batch_reader.h"
#include "dev_backend/modules/online/match_game_server.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DuelBlockSequence;
class MatchHub;
class ScriptedDuelPlay;
class ScriptedOpponent;
struct BackendContext;
struct WsConnection;

// Runs Raduza Dired duels: "ninja:match_found" to both players, a 3 s countdown, then 60 s of play. Each
// learner's "ninja:batch_events" are tallied for that learner by the game's own scoring, never by the figures a
// client claims, and relayed to the other as "ninja:opponent_event" carrying the server's tally (score, combo,
// lives) and the points it gave, never a claimed figure. The server keeps each player's combo and walks the
// match seed's own blocks (DuelBlockSequence): no more blocks count (hit or landed) than can have spawned so
// far, and a hit only for a block that can still be on the field, both on the player's own game time. That is
// the play time less the pauses the player's stream shows: a hit for the oldest block after its latest landing,
// following a silence, is a paused game's (its blocks stood still), and that player's clock is held back by as
// much as the silence allows, for every block after it too. A hit earns at most what the game would give it at
// that combo with the fastest reaction, doubled only inside a window a double power-up of the sequence opened,
// plus a bomb's bonus only for a bomb of the sequence not yet counted, and only for the blocks that can be
// falling then. A hit over those bounds counts no further and is not relayed.
// Some blocks leave a game without a word: those a bomb's star clears when it lands (the blocks falling beside
// it, and one that came during the star's flight), and the landing a shield takes. The server cannot tell from
// the stream alone which of them went, so it keeps every reading of the player's game that agrees with all the
// player sent (Reading): an event counts when one reading allows it, and the readings that do not are dropped.
// Honest play thus always keeps its own reading, and a stream no honest game could send is bounded by the
// readings of honest games.
// A wrong answer takes 2 points (never below 0); a landed block takes a life and the combo. Only events that
// arrive between the end of the countdown and the results count. "ninja:send_gesture" goes over as
// "ninja:opponent_gesture".
// The winner is decided as the players' own pages decide it, so a verdict once shown stands: once a player
// without lives is behind the other, the other has won whatever follows; both without lives, the scores then
// decide; otherwise the scores at the end. "ninja:match_results" (that winner, none for a draw; the final
// tallies; p1 the challenger) ends the duel when both players sent "game_over", when both are out of lives, or
// 2 s after the 60 s (the last batches on their way). A frame counts for the connection's learner and only in a
// duel they play; a malformed one is logged and ignored. The scripted opponent plays its side
// (ScriptedDuelPlay).
class DuelGameServer final : public MatchGameServer {
public:
    static constexpr std::chrono::seconds countdown{3};
    static constexpr std::chrono::seconds playTime{60};
    static constexpr std::chrono::seconds resultsGrace{2};
    // A double-points window lasts the game's 5 s from the hit that caught it, and this much longer on the
    // server: the hits of the window's end may come one batch later than the hit that opened it.
    static constexpr std::chrono::milliseconds doubleGrace{1000};
    // A hit counts only for a block still on the field by the game's own fall time, the latest the block can
    // have come and fallen, and this much longer: the hit's batch, its travel and a few late frames of the game.
    static constexpr std::chrono::milliseconds landingGrace{2000};
    // How often a playing client sends what its game did: a longer silence in its stream may be a pause.
    static constexpr std::chrono::milliseconds streamBeat{500};

    DuelGameServer(BackendContext &context, MatchHub &hub, ScriptedOpponent &opponent);
    ~DuelGameServer() override;

    void start(const LiveMatch &match) override;
    QString eventPrefix() const override { return QStringLiteral("ninja:"); }
    void resume(const LiveMatch &match, const QString &userId) override;
    void stopped(const LiveMatch &match) override;

private:
    // A bomb's star on its way: when it lands, the blocks up to `end` (not including it) leave the field, with
    // no event. Until then the player may still answer them.
    struct Blast {
        std::size_t end = 0;
        std::optional<qint64> stamp; // the bomb's hit, on the player's clock
    };
    // One way the player's game can have gone, as far as the server can tell from the stream.
    struct Reading {
        std::size_t counted = 0; // blocks of the sequence answered, landed or passed by, in order
        // The player's game stands still while it is paused, and its blocks with it: how much of the stream's
        // silence this reading takes for pauses. The player's game time is the play time less that.
        std::chrono::milliseconds paused{0};
        std::optional<std::size_t> caught;                 // the double or shield whose hit comes next
        std::optional<std::chrono::milliseconds> doubleEnds; // the window's end on the monotonic clock
        bool shield = false;                               // a shield may be held, to take a landing
        std::optional<Blast> blast;
    };
    struct Tally {
        int score = 0;
        int highestScore = 0; // spawns come faster as the score grows: the fastest they can have come
        int combo = 0;        // as the game counts it: correct answers since the last landed block
        int lives = 3;
        int hits = 0;
        int wrongs = 0;
        int landed = 0;
        bool gameOver = false;
        // The play time of the last batch heard, and the silences in the stream until then beyond a flush's beat.
        std::chrono::milliseconds lastHeard{0};
        std::chrono::milliseconds quiet{0};
        std::vector<Reading> readings{Reading{}}; // never empty
    };
    struct Duel {
        QStringList players; // the challenger first
        std::map<QString, Tally> tallies;
        std::chrono::milliseconds foundAt{0}; // on the monotonic clock
        QPointer<QObject> scope;             // owns the duel's timer
        std::optional<QJsonValue> verdict;   // the winner's id (null: a draw) once it can no longer change
        std::shared_ptr<DuelBlockSequence> blocks; // the blocks both games spawn, in order
    };

    void batchReceived(const WsConnection &connection, const QJsonObject &envelope);
    // The play time at `now` (negative in the countdown), standing at its end.
    static std::chrono::milliseconds playedBy(const Duel &duel, std::chrono::milliseconds now);
    // A batch of the player's came at `now`: the silence before it is counted.
    static void hear(const Duel &duel, Tally &tally, std::chrono::milliseconds now);
    // The player's game time at `played` in `reading`. For an event that answers a block (`answersBlock`), a
    // pause is taken where the oldest block would otherwise have landed, as far as the stream was quiet.
    static std::chrono::milliseconds gameTime(const Tally &tally, Reading &reading, std::chrono::milliseconds played,
                                              bool answersBlock);
    // The readings before `event`, each split by what may have left its field unseen since the last event.
    static std::vector<Reading> unseenLeavings(const Tally &tally, const DuelWireEvent &event, std::chrono::milliseconds played);
    // Counts one event of a running duel into the sender's tally: the event as the other player is told of it
    // (the server's figures), none when it is not passed on.
    std::optional<DuelWireEvent> count(Duel &duel, Tally &tally, const DuelWireEvent &event) const;
    // Counts a hit `played` into play: the points it earns; none when no reading has a block left for it.
    std::optional<int> countHit(Duel &duel, Tally &tally, const DuelWireEvent &event, std::chrono::milliseconds played,
                                std::chrono::milliseconds now) const;
    // Drops readings that say the same but for a longer pause.
    static void keepDistinct(std::vector<Reading> &readings);
    // Settles the winner once the tallies no longer leave it open.
    static void decide(Duel &duel);
    static QJsonValue leader(const Duel &duel);
    void endWithResults(const QString &matchId);
    void drop(const QString &matchId);
    double secondsRemaining(const Duel &duel) const;
    static QJsonObject tallyJson(const Tally &tally);

    BackendContext &context_;
    MatchHub &hub_;
    std::unique_ptr<ScriptedDuelPlay> scripted_;
    std::map<QString, Duel> duels_;
};

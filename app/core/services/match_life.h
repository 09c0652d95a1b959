#pragma once

#include "app/core/domain/multiplayer/match_start_error.h"
#include "app/core/services/live_match_resume.h"
#include "app/core/utils/subscription.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppClock;
class PlayRecorder;
class TimerFactory;
class VantrelWsService;

// What a live game's state shows of its match's life; the game keeps these fields in its own state.
struct LiveMatchFlags {
    bool isReconnecting = false;
    bool isOpponentReconnecting = false;
    bool connectionLostError = false;
    bool playerForfeited = false;
    bool opponentForfeited = false;
    std::optional<QString> playerGesture;
    std::optional<QString> opponentGesture;

    bool operator==(const LiveMatchFlags &) const = default;

    // The flags of a game state that names its fields as these.
    template <class State> static LiveMatchFlags of(const State &state)
    {
        return {state.isReconnecting,   state.isOpponentReconnecting, state.connectionLostError, state.playerForfeited,
                state.opponentForfeited, state.playerGesture,         state.opponentGesture};
    }
    template <class State> State writtenTo(State state) const
    {
        state.isReconnecting = isReconnecting;
        state.isOpponentReconnecting = isOpponentReconnecting;
        state.connectionLostError = connectionLostError;
        state.playerForfeited = playerForfeited;
        state.opponentForfeited = opponentForfeited;
        state.playerGesture = playerGesture;
        state.opponentGesture = opponentGesture;
        return state;
    }
};

// The life of one live match on this computer, alike for every live game and told apart by the game's event
// prefix ("ninja:", "race:"): the start's failure and the server's abort, forfeits both ways, the opponent's
// lost connection, our own connection lost and back with the server's resume, gestures and their spacing, and
// the one finish that records the day's play. The game keeps its strategy, its own events and its state; it
// hands this its requests and is told how the match ends.
class MatchLife {
public:
    static constexpr std::chrono::milliseconds kGestureShown{3000};
    static constexpr std::chrono::milliseconds kGestureSpacing{3000};

    enum class GestureClearing {
        // A gesture clears 3 s after it unless a newer one came meanwhile, which keeps its own 3 s.
        newestKeepsItsTime,
        // Each gesture clears whatever is shown 3 s after it.
        eachClearsAfterItsTime,
    };
    enum class ForfeitBy { player, opponent, expiredResume };

    struct Rules {
        QString prefix;
        // Starts each log line of the connection and the resume ("RaceGame").
        QString logTag;
        // Starts each log line about the opponent, and says what the learner sees while the opponent is away.
        QString opponentLogTag;
        QString opponentAwayNote;
        // The messages by which the opponent forfeits this match.
        QStringList opponentForfeits;
        GestureClearing gestureClearing = GestureClearing::newestKeepsItsTime;
        // Whether the opponent's return asks the server for the match's state.
        bool resumeOnOpponentReturn = false;
    };

    // What the game puts on the wire, through its repository, for the running match.
    struct Requests {
        std::function<void(const std::optional<QString> &matchId)> sendResume;
        std::function<void(const QString &matchId)> sendForfeit;
        std::function<void(const QString &matchId, const QString &gesture)> sendGesture;

        // Through a repository with requestResume, forfeitMatch and sendGesture.
        template <class Repository> static Requests through(std::shared_ptr<Repository> repository)
        {
            return {[repository](const std::optional<QString> &id) { repository->requestResume(id); },
                    [repository](const QString &id) { repository->forfeitMatch(id); },
                    [repository](const QString &id, const QString &gesture) { repository->sendGesture(id, gesture); }};
        }
    };

    struct Game {
        // Whether the game still runs (its controller is mounted); nothing is handed on otherwise.
        std::function<bool()> isLive;
        // The match's result stands.
        std::function<bool()> isDecided;
        std::function<LiveMatchFlags()> flags;
        std::function<void(const LiveMatchFlags &)> setFlags;
        // Reads the resume snapshot's data and gives what applies it (LiveMatchResume::Hooks::readSnapshot).
        std::function<std::function<void()>(const QJsonObject &data)> readSnapshot;
        // Where a snapshot that does not read is reported; none: its exception goes on to the dispatcher.
        std::function<void(const std::exception_ptr &error)> onUnreadableSnapshot;
        // The match ended by a forfeit; the flags say whose.
        std::function<void(ForfeitBy by)> endByForfeit;
        // The match ended without a result: aborted, or not resumable for a reason that does not count.
        std::function<void(MatchStartError error)> endWithoutResult;
        // Our connection was lost before the match started: the game drops what it started.
        std::function<void()> abandon;
    };

    struct Dependencies {
        std::shared_ptr<VantrelWsService> service;
        std::shared_ptr<TimerFactory> timers;
        // The spacing of gestures.
        std::shared_ptr<AppClock> clock;
        // The session's user, read when the opponent's connection changes.
        std::function<std::optional<QString>()> sessionUserId;
        // The day's play and the sync request at the finish; none records nothing.
        std::shared_ptr<PlayRecorder> recorder;

        // Taken from a game's own dependencies of these names.
        template <class GameDependencies> static Dependencies of(const GameDependencies &d)
        {
            return {d.service, d.timers, d.clock, d.sessionUserId, d.recorder};
        }
    };


    MatchLife(Dependencies dependencies, Rules rules, Requests requests, Game game);
    ~MatchLife();
    MatchLife(const MatchLife &) = delete;
    MatchLife &operator=(const MatchLife &) = delete;

    // A new match is being started: everything of the last one stops, and the connection is followed.
    void begin();
    // The start failed: the error to show, logged.
    MatchStartError startFailed(const std::exception_ptr &failure) const;
    // The match started: its aborts and the resume's answers count from now.
    void started(const QString &matchId);
    // The opponent's forfeits and connection count from now.
    void followOpponent();
    // Takes a game's own subscription into the match's scope.
    void hold(Subscription subscription) { m_scope.push_back(std::move(subscription)); }
    // Everything the match listens to stops at once (an awaited resume answer stays awaited).
    void stop();
    // The game left the match: it stops and is forgotten, an awaited resume answer included.
    void leave();

    const std::optional<QString> &matchId() const { return m_matchId; }
    // Asks the server to resume the match.
    void requestResume() { m_resume.request(); }
    // The learner leaves a running match: sends the forfeit and ends it. False (and nothing sent) without a
    // match, once it is decided or after the opponent forfeited.
    bool forfeit();
    // The learner's gesture: shown and sent unless one went less than 3 s ago or there is no match.
    void sendGesture(const QString &gesture);
    void showOpponentGesture(const QString &gesture);
    // Records the day's play and asks for a sync, once a match; false when it was done already.
    bool finish();
    bool finished() const { return m_finished; }
    // Runs `action` after `delay` while the game is still live.
    void later(std::chrono::milliseconds delay, std::function<void()> action);

private:
    LiveMatchResume::Hooks resumeHooks();
    void change(const std::function<void(LiveMatchFlags &)> &edit);
    void onConnectionLost();
    void onResumeFailed(const std::optional<QString> &reason);
    void onOpponentConnection(const QJsonObject &envelope);
    void showGesture(std::optional<QString> LiveMatchFlags::*field, int &counter, const QString &gesture);

    Dependencies m_deps;
    Rules m_rules;
    Requests m_requests;
    Game m_game;
    std::optional<QString> m_matchId;
    bool m_finished = false;
    std::optional<std::chrono::milliseconds> m_lastGestureAt;
    int m_playerGestures = 0;
    int m_opponentGestures = 0;
    LiveMatchResume m_resume;
    std::vector<Subscription> m_scope;
    // Owns the delayed actions: they go with this.
    QObject m_delays;
};

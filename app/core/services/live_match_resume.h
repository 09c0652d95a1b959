#pragma once

#include "app/core/utils/subscription.h"

#include <QJsonObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class VantrelWsService;

// How a live match comes back after its connection drops, alike for every live game: the connection's losses
// and returns are handed to the game, the server is asked to resume, and only the answer to that open request
// counts, for this match, and never once the match is decided. The game keeps what each answer means.
class LiveMatchResume {
public:
    struct Hooks {
        // Whether the game still runs (its controller is mounted); nothing is handed on otherwise.
        std::function<bool()> isLive;
        // The connection is reconnecting or disconnected.
        std::function<void()> onLost;
        // The connection is back.
        std::function<void()> onBack;
        // Puts the game's resume request on the wire.
        std::function<void()> sendRequest;
        // The match's result stands: answers no longer count.
        std::function<bool()> isDecided;
        // The running match's id; none before the start.
        std::function<std::optional<QString>()> matchId;
        // Reads the resume snapshot's data, of this match, and gives what applies it, which runs once the
        // request is answered. Reading may throw: a snapshot that does not read changes nothing and leaves the
        // request open for the next answer.
        std::function<std::function<void()>(const QJsonObject &data)> readSnapshot;
        // The server could not resume; its reason when it gave one as text.
        std::function<void(const std::optional<QString> &reason)> onFailed;
        // Where a snapshot that does not read is reported; none: its exception goes on to the dispatcher.
        std::function<void(const std::exception_ptr &error)> onUnreadable;
    };

    // `stateEvent` and `failedEvent` name the game's two answers ("<game>:resume_state", "<game>:resume_failed").
    LiveMatchResume(std::shared_ptr<VantrelWsService> service, QString stateEvent, QString failedEvent, Hooks hooks);

    // Hands the connection's changes on from now.
    void followConnection();
    // Takes the resume answers from now.
    void listenForAnswers();
    // Asks the server to resume; its answer is awaited.
    void request();
    // No answer is awaited any more.
    void clearPending() { m_pending = false; }
    // Follows and takes nothing more (an awaited answer stays awaited).
    void stop();

private:
    void onAnswer(const QJsonObject &envelope);

    std::shared_ptr<VantrelWsService> m_service;
    QString m_stateEvent;
    QString m_failedEvent;
    Hooks m_hooks;
    bool m_pending = false;
    Subscription m_connection;
    Subscription m_answers;
};

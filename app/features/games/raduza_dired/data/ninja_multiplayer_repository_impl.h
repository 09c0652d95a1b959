#pragma once

#include "app/core/utils/liveness_guard.h"
#include "app/features/games/raduza_dired/domain/ninja_multiplayer_repository.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <optional>

class AppTimer;
class MatchStartGate;
class TimerFactory;
class VantrelWsService;
class WallClock;

// The duel's messages over the application's live connection and its match-start gate.
class NinjaMultiplayerRepositoryImpl final : public NinjaMultiplayerRepository {
public:
    static constexpr int kMaxBatch = 50;
    static constexpr std::chrono::milliseconds kBatchInterval{500};
    static constexpr int kMaxScore = 999999;
    static constexpr int kMaxCombo = 9999;
    static constexpr int kMaxLives = 3;

    struct Dependencies {
        std::shared_ptr<VantrelWsService> service;
        // The shared gate; none: one of the repository's own over the same service.
        std::shared_ptr<MatchStartGate> gate;
        std::shared_ptr<TimerFactory> timers;
        // Stamps a relayed event that carries no time.
        std::shared_ptr<WallClock> wallClock;
    };

    explicit NinjaMultiplayerRepositoryImpl(Dependencies dependencies);
    ~NinjaMultiplayerRepositoryImpl() override;

    void sendGameEvent(const QString &matchId, const MultiplayerGameEvent &event) override;
    void sendGesture(const QString &matchId, const QString &gesture) override;
    void forfeitMatch(const QString &matchId) override;
    void requestResume(const std::optional<QString> &matchId) override;
    Subscription subscribeToOpponentEvents(const QString &matchId, EventHandler onEvent, ErrorHandler onError) override;
    Subscription subscribeToOpponentGestures(GestureHandler onGesture) override;
    Subscription subscribeToMatchResults(const QString &matchId, ResultsHandler onResults) override;
    QCoro::Task<MultiplayerMatch> acknowledgeMatchAndStart(QString matchId, QString localPlayerId) override;
    void dispose() override;

    // The wire form of a local event, or none for a power-up the wire does not name.
    static std::optional<QJsonObject> outgoingEvent(const QString &matchId, const MultiplayerGameEvent &event);
    // A relayed event: none for an unknown kind; throws for data that is not an object or numbers that are not.
    static std::optional<MultiplayerGameEvent> parseOpponentEvent(const QJsonValue &data, const QDateTime &now);
    // The match a start payload describes; throws when "players" is not a list.
    static MultiplayerMatch matchFromStart(const QString &matchId, const QJsonObject &payload,
                                           const QString &localPlayerId);

    int bufferedEvents() const { return static_cast<int>(m_buffer.size()); }

private:
    void flush();

    Dependencies m_deps;
    std::shared_ptr<MatchStartGate> m_gate;
    QJsonArray m_buffer;
    std::unique_ptr<AppTimer> m_batchTimer;
    LivenessGuard m_liveness;
};

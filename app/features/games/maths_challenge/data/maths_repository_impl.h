#pragma once

#include "app/features/games/maths_challenge/domain/maths_repository.h"

#include <QJsonValue>

#include <memory>
#include <optional>
#include <vector>

class MatchStartGate;
class TimerFactory;
class VantrelWsService;
class WallClock;

// The speed race's messages over the application's live connection and its match-start gate.
class MathsRepositoryImpl final : public MathsRepository {
public:
    struct Dependencies {
        std::shared_ptr<VantrelWsService> service;
        // The shared gate; none: one of the repository's own over the same service.
        std::shared_ptr<MatchStartGate> gate;
        std::shared_ptr<TimerFactory> timers;
        // Stamps the ids of locally made problems.
        std::shared_ptr<WallClock> wallClock;
    };

    explicit MathsRepositoryImpl(Dependencies dependencies);
    ~MathsRepositoryImpl() override;

    MathProblem fetchNextProblem(int difficulty) override;
    Subscription subscribeToRaceEvents(const QString &matchId, EventHandler onEvent, ErrorHandler onError) override;
    Subscription subscribeToGestures(GestureHandler onGesture) override;
    void submitRaceAnswer(const QString &matchId, const AttemptResult &result) override;
    void sendGesture(const QString &matchId, const QString &gesture) override;
    void forfeitMatch(const QString &matchId) override;
    void requestResume(const std::optional<QString> &matchId) override;
    QCoro::Task<QJsonObject> acknowledgeMatchAndStart(QString matchId) override;

    // A race message's match id: data.matchId when present, else data.duelId; none unless it is a text.
    static std::optional<QString> raceMatchId(const QJsonObject &data);
    // The events one race message stands for (a state update may give two, its tick first); none for a message
    // that is not a race event. Throws JsonTypeException when a field has the wrong type, before giving any.
    static std::vector<SpeedRaceEvent> parseRaceEvent(const QString &name, const QJsonValue &data);

private:
    Dependencies m_deps;
    std::shared_ptr<MatchStartGate> m_gate;
};

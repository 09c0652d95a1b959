#pragma once

#include "app/features/global_players/data/datasources/challenges_remote_data_source.h"
#include "app/features/global_players/domain/repositories/global_players_repository.h"

#include <QJsonValue>

#include <exception>
#include <memory>

class APIClient;

class GlobalPlayersRepositoryImpl final : public GlobalPlayersRepository {
public:
    explicit GlobalPlayersRepositoryImpl(std::shared_ptr<APIClient> api) : api_(api), challenges_(std::move(api)) {}
    QCoro::Task<Result<QList<GlobalPlayer>>> getOnlinePlayers() override;
    QCoro::Task<Result<QString>> sendChallenge(GlobalPlayer target, QString gameType, QuestionTopic topic) override;
    QCoro::Task<VoidResult> cancelChallenge(QString challengeId) override;

    // The "players" of a reply, in order: absent or null is empty; anything malformed throws.
    static QList<GlobalPlayer> readPlayers(const QJsonValue &body);
    // What a failed send tells the learner about `targetName`: the backend's refusal by its code, else the
    // error's own text, else a general one; an HTTP refusal keeps its code.
    static Failure sendFailure(const std::exception_ptr &error, const QString &targetName);

private:
    std::shared_ptr<APIClient> api_;
    ChallengesRemoteDataSource challenges_;
};

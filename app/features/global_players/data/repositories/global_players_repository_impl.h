#pragma once

#include "app/features/global_players/domain/repositories/global_players_repository.h"

#include <QJsonValue>

#include <memory>

class APIClient;

class GlobalPlayersRepositoryImpl final : public GlobalPlayersRepository {
public:
    explicit GlobalPlayersRepositoryImpl(std::shared_ptr<APIClient> api) : api_(std::move(api)) {}
    QCoro::Task<Result<QList<GlobalPlayer>>> getOnlinePlayers() override;
    QCoro::Task<VoidResult> cancelChallenge(QString challengeId) override;

    // The "players" of a reply, in order: absent or null is empty; anything malformed throws.
    static QList<GlobalPlayer> readPlayers(const QJsonValue &body);

private:
    std::shared_ptr<APIClient> api_;
};

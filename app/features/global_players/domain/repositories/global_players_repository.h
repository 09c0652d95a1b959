#pragma once

#include "app/core/utils/failure.h"
#include "app/features/global_players/domain/models/global_player.h"

#include <QList>

#include <qcoro/qcorotask.h>

class GlobalPlayersRepository {
public:
    virtual ~GlobalPlayersRepository() = default;
    virtual QCoro::Task<Result<QList<GlobalPlayer>>> getOnlinePlayers() = 0;
    virtual QCoro::Task<VoidResult> cancelChallenge(QString challengeId) = 0;
};

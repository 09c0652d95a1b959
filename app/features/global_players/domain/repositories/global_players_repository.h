#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/utils/failure.h"
#include "app/features/global_players/domain/models/global_player.h"

#include <QList>

#include <qcoro/qcorotask.h>

class GlobalPlayersRepository {
public:
    virtual ~GlobalPlayersRepository() = default;
    virtual QCoro::Task<Result<QList<GlobalPlayer>>> getOnlinePlayers() = 0;
    // The new challenge's id; a refusal's message is the learner-facing text, naming `target` where the backend
    // speaks of them, and its code is the backend's error code.
    virtual QCoro::Task<Result<QString>> sendChallenge(GlobalPlayer target, QString gameType, QuestionTopic topic) = 0;
    virtual QCoro::Task<VoidResult> cancelChallenge(QString challengeId) = 0;
};

#pragma once

#include "app/core/domain/question_topic.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class APIClient;

// The challenge calls of the REST backend. Nothing is caught here: a failed request reaches the caller, which
// picks the text.
class ChallengesRemoteDataSource {
public:
    explicit ChallengesRemoteDataSource(std::shared_ptr<APIClient> api) : api_(std::move(api)) {}

    // The new challenge's id: "challengeId", else "id", else "" (an arithmetic challenge sends no topic).
    QCoro::Task<QString> sendChallengeRequest(QString targetId, QString gameType, QuestionTopic topic);
    QCoro::Task<void> respondToChallenge(QString challengeId, bool accept);
    // The "challenges" elements as received (missing or null: none).
    QCoro::Task<QList<QJsonValue>> getIncomingChallenges();

    // The reply's challenge id by the rule above.
    static QString challengeIdOf(const QJsonValue &reply);
    // "/challenges/" + the id as one percent-encoded segment + suffix; none for an empty id.
    static std::optional<QString> challengePath(const QString &challengeId, const QString &suffix);

private:
    std::shared_ptr<APIClient> api_;
};

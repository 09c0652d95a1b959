#pragma once

#include "dev_backend/backend_module.h"
#include "dev_backend/modules/competition_definitions.h"

#include <QDateTime>
#include <QJsonObject>

#include <expected>
#include <optional>

struct TokenClaims;
struct RecordedRequest;
struct FakeReply;

// The competitions under "/quiz/v2": a catalogue per caller, start or resume, answers while the attempt's time
// lasts, an idempotent finish keyed by "X-Idempotency-Key" (late finishes are scored with the answers given),
// and a leaderboard per competition and level. Attempts and answers are kept in the data file.
class CompetitionModule final : public BackendModule {
public:
    static constexpr int kTopEntries = 20;
    static constexpr int kTournamentRivals = 24;
    // The seeded learner to whom no competition is offered, so the empty catalogue can be seen.
    static inline const QString kWithoutCompetitions = QStringLiteral("pupil-dara");

    QStringList schema() const override;
    void seed(BackendContext &context) override;
    void describeSeeds(BackendContext &context) override;
    void install(BackendContext &context) override;

private:
    struct Caller {
        QString id;
        QString displayName;
        QString level;
        std::optional<QString> institutionId;
        std::optional<QString> institutionName;
    };

    std::optional<Caller> callerOf(BackendContext &context, const TokenClaims &claims) const;
    // The request's signed-in caller, or the reply that refuses it (no valid token, an unknown user).
    std::expected<Caller, FakeReply> signedInCaller(BackendContext &context, const RecordedRequest &request) const;
    // The competition `quizId` when the caller may take part, or the reply that refuses it (404, or 403 with
    // `forbidden`).
    std::expected<const CompetitionDefinition *, FakeReply> competitionFor(const Caller &caller, const QString &quizId,
                                                                           const char *forbidden) const;
    const CompetitionDefinition *find(const QString &id) const;
    bool mayTakePart(const CompetitionDefinition &competition, const Caller &caller) const;
    bool listedFor(const CompetitionDefinition &competition, const Caller &caller) const;
    QJsonObject questionJson(BackendContext &context, const CompetitionQuestion &question) const;
    QJsonObject startReply(BackendContext &context, const CompetitionDefinition &competition, qint64 attemptId) const;
    qint64 rankOf(BackendContext &context, const QString &quizId, const QString &category, qint64 attemptId) const;

    FakeReply catalog(BackendContext &context, const RecordedRequest &request) const;
    FakeReply start(BackendContext &context, const RecordedRequest &request, const QString &quizId) const;
    FakeReply answer(BackendContext &context, const RecordedRequest &request, const QString &attemptId) const;
    FakeReply finish(BackendContext &context, const RecordedRequest &request, const QString &attemptId) const;
    FakeReply leaderboard(BackendContext &context, const RecordedRequest &request, const QString &quizId) const;

    QList<CompetitionDefinition> competitions_;
};

#pragma once

#include "dev_backend/backend_module.h"

#include "app/core/db/sql_value.h"

#include <QDateTime>
#include <QJsonArray>

#include <expected>
#include <vector>

struct FakeReply;
struct RecordedRequest;
struct TokenClaims;

// The weekly quiz: the window's status, the start of this week's attempt, its answers and finish, and the
// week's leaderboard per category. The question bank is seeded once per category and served for every week;
// attempts and scores belong to their week. The window opens `--weekly-opens-in` seconds after the start
// (default: at once) and repeats weekly: 7 hours open, 1 hour of scoring ("grace_period"), then closed.
class WeeklyQuizModule final : public BackendModule {
public:
    static constexpr qint64 kOpenSeconds = 7 * 3600;
    static constexpr qint64 kGraceSeconds = 3600;
    static constexpr qint64 kPointsPerAnswer = 10;
    static inline const QString kBankWeek = QStringLiteral("*");

    void seed(BackendContext &context) override;
    void describeSeeds(BackendContext &context) override;
    void install(BackendContext &context) override;

    // The window around `now` for a window first opening at `firstOpen`.
    struct Window {
        QString phase; // "open", "grace_period" or "closed"
        QDateTime openAt, closeAt, graceEndAt, nextOpen;
    };
    static Window windowAt(const QDateTime &firstOpen, const QDateTime &now);
    // The category's questions without their right answers.
    static QJsonArray publicQuestions(const QJsonArray &questions);

private:
    std::vector<SqlRow> attemptOfWeek(BackendContext &context, const QString &userId, const QString &week) const;
    // The caller's unfinished attempt, or the reply that ends the call (404, or 409 once finished).
    std::expected<SqlRow, FakeReply> ownAttempt(BackendContext &context, const QString &attemptId, const TokenClaims &caller) const;

    FakeReply status(BackendContext &context, const RecordedRequest &request) const;
    FakeReply start(BackendContext &context, const RecordedRequest &request) const;
    FakeReply answer(BackendContext &context, const RecordedRequest &request, const QString &attemptId) const;
    FakeReply finish(BackendContext &context, const RecordedRequest &request, const QString &attemptId) const;
    FakeReply leaderboard(BackendContext &context, const RecordedRequest &request) const;

    QDateTime firstOpen_;
};

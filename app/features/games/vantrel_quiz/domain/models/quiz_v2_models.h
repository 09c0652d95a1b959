/*
 * Holds the values that the competition catalogue, play, results and leaderboard exchange, as
 * plain types compared field by field. Dates are QDateTime, whole numbers are qint64, and a field
 * the reply may leave out is a std::optional. The status and audience enumerations start with the
 * values that QuizV2Dto's readers fall back to for unknown text.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The competitions' domain values: the catalogue, an attempt's questions, a finished attempt's result and a
// competition's leaderboard. Whole numbers from the server are 64-bit, so none of them can overflow.

enum class QuizV2Status { scheduled, active, gracePeriod, closed };
// Read by QuizV2Dto::audienceTypeFrom, where any unrecognised text becomes global.
enum class QuizV2AudienceType { global, institutionOnly, multiInstitution, accessCode };

// "QuizV2Status.gracePeriod", "QuizV2AudienceType.accessCode".
QString quizV2StatusName(QuizV2Status status);
QString quizV2AudienceTypeName(QuizV2AudienceType type);

// One competition in the catalogue; its type and status default to global and scheduled, matching
// the readers' fallbacks.
struct QuizV2CatalogItem {
    QString id;
    QString title;
    std::optional<QString> description;
    QuizV2AudienceType type = QuizV2AudienceType::global;
    QuizV2Status status = QuizV2Status::scheduled;
    QDateTime startAt;
    QDateTime closeAt;
    QDateTime graceEndAt;
    qint64 durationMinutes = 0;
    bool hasAttempted = false;
    std::optional<qint64> score;
    std::optional<qint64> attemptId;

    // An attempt of this learner is still running and the competition is open.
    bool canResume() const { return status == QuizV2Status::active && !hasAttempted && attemptId.has_value(); }
    bool operator==(const QuizV2CatalogItem &) const = default;
};

struct QuizV2Question {
    QString id;
    QString text;
    std::optional<QString> imageUrl;
    QStringList options;

    bool operator==(const QuizV2Question &) const = default;
};

// The reply to starting an attempt; its numeric `attemptId` is what submitAnswer and finishQuiz
// take.
struct QuizV2StartResponse {
    qint64 attemptId = 0;
    QString quizId;
    QString title;
    QString ageCategory;
    qint64 durationSeconds = 0;
    qint64 totalQuestions = 0;
    QList<QuizV2Question> questions;

    bool operator==(const QuizV2StartResponse &) const = default;
};

// One question's review: `correctIndex` always holds a value, defaulting to 0, while
// `selectedIndex` may be absent.
struct QuizV2ReviewItem {
    QString questionId;
    qint64 correctIndex = 0;
    std::optional<qint64> selectedIndex;
    std::optional<QString> explanation;

    bool operator==(const QuizV2ReviewItem &) const = default;
};

struct QuizV2FinishResponse {
    qint64 attemptId = 0;
    QString quizId;
    qint64 correctAnswers = 0;
    qint64 totalQuestions = 0;
    qint64 baseScore = 0;
    qint64 speedBonus = 0;
    qint64 totalScore = 0;
    qint64 timeTakenSecs = 0;
    // The finish reply may come without a rank, so it is optional.
    std::optional<qint64> rank;
    QList<QuizV2ReviewItem> review;

    bool operator==(const QuizV2FinishResponse &) const = default;
};

struct QuizV2LeaderboardEntry {
    qint64 rank = 0;
    QString userId;
    QString displayName;
    std::optional<QString> avatarKey;
    std::optional<QString> institutionName;
    qint64 totalScore = 0;
    qint64 correctAnswers = 0;
    // Unlike the score and the correct count, the time may be absent.
    std::optional<qint64> timeTakenSecs;

    bool operator==(const QuizV2LeaderboardEntry &) const = default;
};

struct QuizV2LeaderboardResponse {
    QString quizId;
    QString category;
    qint64 totalParticipants = 0;
    QList<QuizV2LeaderboardEntry> entries;
    // A separate optional row, so the learner's own standing can be read without finding them
    // among `entries`.
    std::optional<QuizV2LeaderboardEntry> currentUser;

    bool operator==(const QuizV2LeaderboardResponse &) const = default;
};

// Where the catalogue goes after opening a competition.
enum class QuizV2Destination { play, results, stay };

/*
 * Value helpers for AttemptResult: a copy with chosen fields replaced, a readable text form, a
 * hash over every field and the JSON form.
 */
#include "app/features/games/maths_challenge/domain/models/attempt_result.h"

#include "app/features/games/maths_challenge/domain/models/record_text.h"

#include <QHashFunctions>

// Each field set in changes replaces the stored one, and an unset field keeps its value. A Changes
// with nothing set gives an equal copy.
AttemptResult AttemptResult::copyWith(const Changes &changes) const
{
    return AttemptResult{changes.problemId.value_or(problemId),     changes.chosenAnswer.value_or(chosenAnswer),
                         changes.isCorrect.value_or(isCorrect),     changes.timeMs.value_or(timeMs),
                         changes.hintsUsed.value_or(hintsUsed),     changes.submissionType.value_or(submissionType)};
}

QString AttemptResult::toText() const
{
    using namespace record_text;
    // submissionType shows with its type prefix, for example "SubmissionType.timeout", not the
    // bare name the JSON uses.
    return record(QStringLiteral("AttemptResult"),
                  {QStringLiteral("problemId: ") + problemId, QStringLiteral("chosenAnswer: ") + chosenAnswer,
                   QStringLiteral("isCorrect: ") + boolean(isCorrect),
                   QStringLiteral("timeMs: ") + QString::number(timeMs),
                   QStringLiteral("hintsUsed: ") + QString::number(hintsUsed),
                   QStringLiteral("submissionType: ") + submissionTypeText(submissionType)});
}

size_t qHash(const AttemptResult &attempt, size_t seed)
{
    // Hashes the same six fields that operator== compares, so equal results hash equally; the enum
    // goes in as its int.
    return qHashMulti(seed, attempt.problemId, attempt.chosenAnswer, attempt.isCorrect, attempt.timeMs,
                      attempt.hintsUsed, static_cast<int>(attempt.submissionType));
}

QJsonObject toJson(const AttemptResult &attempt)
{
    // Writes all six fields, unlike the race submission. submissionType is written by bare name
    // ("answer" or "timeout"), and timeMs is widened to qint64.
    return QJsonObject{{QStringLiteral("problemId"), attempt.problemId},
                       {QStringLiteral("chosenAnswer"), attempt.chosenAnswer},
                       {QStringLiteral("isCorrect"), attempt.isCorrect},
                       {QStringLiteral("timeMs"), static_cast<qint64>(attempt.timeMs)},
                       {QStringLiteral("hintsUsed"), attempt.hintsUsed},
                       {QStringLiteral("submissionType"), submissionTypeName(attempt.submissionType)}};
}
